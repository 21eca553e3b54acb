/*
 * Turns JSON text into a document, or into an error that gives a line and column. A parse takes
 * the quick route through the tree reader first; when that yields nothing, the library's parser
 * reads the same text again after a scan of its nesting depth, and its exceptions are reworded
 * into messages. A separate lookup listens to parse events for one top-level string and stops
 * early, so it can answer on text that is broken further on. No state is kept between calls.
 */
#include "engine/data/JsonParser.h"

#include <cstddef>

#include "engine/data/JsonTree.h"

namespace engine {

namespace {

std::string Position(std::string_view text, std::size_t offset) {
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The byte offset at which nesting first goes deeper than the limit, if it does. Strings are
// skipped so that brackets inside them do not count.
std::optional<std::size_t> TooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // The byte after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 256, the 257th bracket open at once is the one whose offset is
            // returned.
            if (++depth > JsonParser::kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// The parser's message without its own prefix and position, with bytes that would garble a
// log line replaced.
std::string Reason(const char* what) {
    std::string text = what;
    if (text.rfind("[json.exception.", 0) == 0) {
        if (auto close = text.find("] "); close != std::string::npos) text.erase(0, close + 2);
    }
    if (text.rfind("parse error", 0) == 0) {
        if (auto colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
    }
    for (char& c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) c = '?';
    }
    return text;
}

}  // namespace

// The tree needs its own copy of the text because its strings point into it. ToJson copies them
// out again, so the result outlives the tree.
std::optional<Json> JsonParser::QuickParse(std::string_view text) {
    auto tree = JsonTree::QuickParse(std::string(text));
    if (!tree) return std::nullopt;
    return tree->ToJson();
}

std::optional<Json> JsonParser::Parse(std::string_view text, std::string& error) {
    if (auto document = QuickParse(text)) return document;
    return GeneralParse(text, error);
}

std::optional<Json> JsonParser::GeneralParse(std::string_view text, std::string& error) {
    // The scan comes before the parse and covers the whole text, so nesting past the limit is what
    // gets reported even if a syntax error stands earlier.
    if (auto deep = TooDeep(text)) {
        error = "bad JSON at " + Position(text, *deep) + ": nested deeper than " +
                std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The library counts bytes from 1 and may give 0 for no position: byte 8 becomes offset 7,
        // which Position shows as column 8 again.
        std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        error = "bad JSON at " + Position(text, offset) + ": " + Reason(e.what());
        return std::nullopt;
    } catch (const Json::exception& e) {
        // A number too large for a double: the parser names it but gives no position, so the
        // position is that of the first such token.
        std::string reason = Reason(e.what());
        // The message quotes the number, as in '1e999'. The text between the first and last quote
        // is searched for; without a non-empty quoted part the error carries no position.
        auto open = reason.find('\''), close = reason.rfind('\'');
        std::size_t at = std::string_view::npos;
        if (open != std::string::npos && close > open + 1)
            at = text.find(std::string_view(reason).substr(open + 1, close - open - 1));
        error = at == std::string_view::npos ? "bad JSON: " + reason
                                             : "bad JSON at " + Position(text, at) + ": " + reason;
        return std::nullopt;
    }
}

std::string JsonParser::KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

std::string JsonParser::KindOf(const JsonValue& value) {
    switch (value.kind()) {
        case JsonValue::Kind::Null:
            return "null";
        case JsonValue::Kind::Bool:
            return "a bool";
        case JsonValue::Kind::String:
            return "a string";
        case JsonValue::Kind::Array:
            return "a list";
        case JsonValue::Kind::Object:
            return "an object";
        case JsonValue::Kind::Unsigned:
        case JsonValue::Kind::Integer:
            return "an integer";
        case JsonValue::Kind::Float:
            return "a number";
    }
    return "an unsupported value";
}

namespace {

// Follows the nesting depth only; stops the parse once the wanted value has been seen.
class TopLevelFinder : public nlohmann::json_sax<Json> {
public:
    explicit TopLevelFinder(std::string_view key) : key_(key) {}
    std::optional<std::string> found;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    // Reached with wanted_ set only straight after the matching key, so this string is its value.
    // Returning false ends the parse there.
    bool string(string_t& value) override {
        if (wanted_) {
            found = value;
            return false;
        }
        return Value();
    }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool key(string_t& key) override {
        // Set anew at each key, so a match lasts for one value. The same name in a nested object
        // has a depth above 1 and is not taken.
        wanted_ = depth_ == 1 && key == key_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool Value() { return !wanted_; }  // the key holds something other than a string
    bool Open(bool object) {
        // Stops when the wanted key holds a list or object, or when the document itself is a list.
        if (wanted_ || (depth_ == 0 && !object)) return false;
        if (++depth_ > JsonParser::kMaxDepth) return false;
        return true;
    }
    bool Close() {
        --depth_;
        // False once the top-level object closes, so nothing after it is read.
        return depth_ > 0;
    }

    std::string_view key_;
    int depth_ = 0;
    bool wanted_ = false;
};

}  // namespace

std::optional<std::string> JsonParser::TopLevelString(std::string_view text, std::string_view key) {
    TopLevelFinder finder(key);
    // The result is ignored, since stopping early also counts as failure; `found` alone tells. The
    // last argument lets text follow the document. The first occurrence of the key decides, even
    // if it holds no string.
    Json::sax_parse(text.begin(), text.end(), &finder, nlohmann::detail::input_format_t::json,
                    false);
    return finder.found;
}

}  // namespace engine
