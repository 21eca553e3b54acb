/*
 * Checks that JsonParser::TopLevelString takes a string from the outermost object only and returns
 * it as soon as it is read, so damage after the key does not matter while damage before it gives
 * nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/data/JsonParser.h"

namespace {

using engine::JsonParser;

TEST(JsonTopLevelTest, FindsOnlyATopLevelStringAndStopsThere) {
    struct Case {
        const char* text;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {R"({"name": "Level1", "objects": []})", "Level1"},
        // Nested keys of the same name are not the scene's.
        {R"({"objects": [{"name": "Canvas", "children": [{"name": "x"}]}], "name": "Menu"})", "Menu"},
        {R"({"objects": [{"name": "Canvas"}]})", std::nullopt},
        {R"({"name": 3})", std::nullopt},
        {R"({"name": {"first": "a"}})", std::nullopt},
        {R"(["name", "Level1"])", std::nullopt},
        {R"({"objects": [1, 2,, ], "name": "Late"})", std::nullopt},  // broken before the key
        {R"({"name": "Early", "objects": [1, 2,, ]})", "Early"},      // read before the break
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing optionals keeps "not found" apart from an empty string: a key that is absent,
        // nested or not a string must give nullopt.
        EXPECT_EQ(JsonParser::TopLevelString(c.text, "name"), c.name);
    }
}

}  // namespace
