#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/JsonFwd.h"

namespace engine {

class JsonValue;

// Parses content JSON. Nesting is limited, so that a hostile file cannot exhaust the stack
// of the code that walks the result, and every error names its line and column.
class JsonParser {
public:
    static constexpr int kMaxDepth = 256;

    // The document, or nothing with `error` set to "bad JSON at line 3, column 8: ...".
    static std::optional<Json> Parse(std::string_view text, std::string& error);

    // The document as Parse gives it, read in one quick pass (by JsonTree); nothing where the
    // text is left to the general parser: every error, a number outside the integers and
    // finite doubles it can place exactly, nesting past the limit.
    static std::optional<Json> QuickParse(std::string_view text);
    // The general parser alone, which words every error: what Parse falls back to.
    static std::optional<Json> GeneralParse(std::string_view text, std::string& error);

    // The string value of `key` in the top-level object, read without building the document:
    // the parse stops as soon as the key's value is read. Nothing when the text is not an
    // object, is broken before the key, or has no such string.
    static std::optional<std::string> TopLevelString(std::string_view text, std::string_view key);

    // "a string", "a number", "a list": how messages name what a file gave.
    static std::string KindOf(const Json& value);
    static std::string KindOf(const JsonValue& value);
};

}  // namespace engine
