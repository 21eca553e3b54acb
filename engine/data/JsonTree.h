#pragma once

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonFwd.h"

namespace engine {

class JsonMember;

// A value inside a JsonTree, used by reference. Strings are views into the tree's text.
class JsonValue {
public:
    enum class Kind : std::uint8_t { Null, Bool, Unsigned, Integer, Float, String, Array, Object };

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }
    bool is_boolean() const { return kind_ == Kind::Bool; }
    bool is_string() const { return kind_ == Kind::String; }
    bool is_array() const { return kind_ == Kind::Array; }
    bool is_object() const { return kind_ == Kind::Object; }
    // Integers are unsigned when not negative, as the general parser gives them.
    bool is_number_unsigned() const { return kind_ == Kind::Unsigned; }
    bool is_number_integer() const { return kind_ == Kind::Unsigned || kind_ == Kind::Integer; }
    bool is_number_float() const { return kind_ == Kind::Float; }
    bool is_number() const { return is_number_integer() || is_number_float(); }

    bool Bool() const { return boolean_; }
    // Any number, converted as a C++ conversion would.
    double Double() const;
    std::int64_t Int() const;
    std::uint64_t Unsigned() const;
    std::string_view String() const { return {chars_, size_}; }

    // Entries of a list or members of an object; 0 for anything else.
    std::size_t size() const { return is_array() || is_object() ? size_ : 0; }
    const JsonValue& operator[](std::size_t index) const;  // of a list
    std::span<const JsonMember> Members() const;           // of an object, in file order
    const JsonValue* Find(std::string_view key) const;     // null when absent or not an object

    // The value as the general parser's document (for messages that quote it, and for code
    // that edits documents).
    Json ToJson() const;

private:
    friend class JsonTree;
    friend class JsonMember;
    struct Storage;
    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    std::uint32_t size_ = 0;  // string bytes, list entries or object members
    union {
        std::uint64_t unsigned_ = 0;
        std::int64_t integer_;
        double real_;
        const char* chars_;
        std::uint32_t first_;  // the first entry's place in the tree's lists
    };
    const Storage* storage_ = nullptr;
};

class JsonMember {
public:
    std::string_view key() const { return {key_, keySize_}; }
    const JsonValue& value() const;

private:
    friend class JsonTree;
    friend class JsonValue;
    const char* key_ = nullptr;
    std::uint32_t keySize_ = 0;
    std::uint32_t value_ = 0;
    const JsonValue::Storage* storage_ = nullptr;
};

// A content document read in one pass into a few flat arrays: no allocation per value, and
// freed all at once (reading a scene file was mostly making and freeing the general parser's
// nodes). A tree is its root value; it keeps the text, since strings are views into it.
class JsonTree : public JsonValue {
public:
    // The document, or nothing with `error` set as JsonParser::Parse sets it: both read the
    // same texts to the same values.
    static std::optional<JsonTree> Parse(std::string text, std::string& error);
    // The same tree, read quickly; nothing where the text is left to the general parser (see
    // JsonParser::QuickParse).
    static std::optional<JsonTree> QuickParse(std::string text);
    // A tree of the general parser's document.
    static JsonTree From(const Json& document);

    JsonTree(JsonTree&&) noexcept;
    JsonTree& operator=(JsonTree&&) noexcept;
    ~JsonTree();

    const std::string& text() const;

private:
    class Reader;
    JsonTree();
    void SetRoot(std::uint32_t index);
    std::unique_ptr<Storage> owned_;  // held apart: values point to it
};

}  // namespace engine
