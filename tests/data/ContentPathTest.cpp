// Content paths key the caches: every spelling of one file must come out as the same path,
// and a path that leaves the pack or names no file must be refused with a reason.

#include "engine/data/ContentPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ContentPath, EverySpellingOfAFileNormalisesToOnePath) {
    struct Case {
        const char* path;
        const char* normal;  // nullptr: refused, with `reason` in the message
        const char* reason;
    };
    const Case cases[] = {
        {"sprites/ui/star.png", "sprites/ui/star.png", nullptr},
        {"star.png", "star.png", nullptr},
        {"./sprites/star.png", "sprites/star.png", nullptr},
        {"sprites//star.png", "sprites/star.png", nullptr},
        {"sprites/./ui/star.png", "sprites/ui/star.png", nullptr},
        {"sprites/ui/", "sprites/ui", nullptr},
        {"sprites/.hidden/a.png", "sprites/.hidden/a.png", nullptr},
        {"sprites/...", "sprites/...", nullptr},
        {"a..b/c", "a..b/c", nullptr},
        {"sprites/../star.png", nullptr, "leaves the content folder"},
        {"..", nullptr, "leaves the content folder"},
        {"sprites/..", nullptr, "leaves the content folder"},
        {"/etc/passwd", nullptr, "not relative"},
        {"sprites\\star.png", nullptr, "not relative"},
        {"c:star.png", nullptr, "not relative"},
        {"", nullptr, "empty"},
        {".", nullptr, "names no file"},
        {"./", nullptr, "names no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        const auto normal = engine::NormalizeContentPath(c.path, error);
        if (c.normal) {
            ASSERT_TRUE(normal) << error;
            EXPECT_EQ(*normal, c.normal);
        } else {
            EXPECT_FALSE(normal);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

}  // namespace
