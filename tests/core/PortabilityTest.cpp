/*
 * Compares the engine's own float formatting and parsing with the standard library's, on picked
 * edge cases and on random bit patterns. Native gives the reference text in both directions. Error
 * codes and end pointers are compared as well as values, since callers rely on them to tell how
 * much was written or read.
 */
#include "engine/core/Portability.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

// Without a format or precision, to_chars writes the shortest text that reads back as the same
// float. It adds no terminating zero, so the string is cut at end.
std::string Native(float value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(text, end);
}

// The web build formats floats with its own shortest-text routine; it must print what the
// native library prints, since log lines and saved texts are compared across builds.
TEST(Portability, ShortestFloatTextMatchesToChars) {
    const float cases[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 1.5f, 2.25f, 100.0f, 1e6f,
                           1e7f, 1e10f, 123456792.0f, 1e-3f, 1e-4f, 1e-5f, 3.14159274f,
                           0.2f + 0.1f, 16777216.0f, 1e38f, 1e-38f, 1e-45f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float value : cases)
        EXPECT_EQ(engine::compat::detail::ShortestFloatText(value), Native(value)) << value;

    // A fixed seed repeats the same values in each run. Drawing bits rather than numbers also
    // reaches subnormals and infinities.
    std::mt19937 random(18);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        const float value = engine::compat::BitCast<float>(bits(random));
        if (std::isnan(value)) continue;
        ASSERT_EQ(engine::compat::detail::ShortestFloatText(value), Native(value)) << value;
    }
}

TEST(Portability, ToCharsReportsTooSmallBuffer) {
    char text[3];
    // 0.125 needs five characters and the buffer has three.
    auto [end, ec] = engine::compat::ToChars(text, text + sizeof text, 0.125f);
    EXPECT_EQ(ec, std::errc::value_too_large);
    EXPECT_EQ(end, text + sizeof text);
}

}  // namespace

namespace {

TEST(Portability, ParseFloatTextMatchesFromChars) {
    const char* cases[] = {"0", "-0", "1.5", "  1.5", "+1", "1e3", "1e", "1.25x", "-.5", ".",
                           "", "abc", "inf", "-inf", "nan", "0x1p3", "1e40", "3.4028235e38",
                           "0.30000001", "7.406776 s", "1e-50"};
    for (const char* text : cases) {
        const char* last = text + std::strlen(text);
        float ours = -7.0f, theirs = -7.0f;
        const auto a = engine::compat::detail::ParseFloatText(text, last, ours);
        const auto b = std::from_chars(text, last, theirs);
        EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
        // The end pointer shows how much was taken: "1.25x" stops after four characters and "1e"
        // after one, while "+1" is refused at the start.
        EXPECT_EQ(a.ptr - text, b.ptr - text) << '"' << text << '"';
        if (a.ec == std::errc() && !std::isnan(theirs)) {
            // Compared as text because == would let 0 pass for -0.
            EXPECT_EQ(Native(ours), Native(theirs)) << '"' << text << '"';
        }
    }
}

}  // namespace
