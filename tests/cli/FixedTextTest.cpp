#include "cli/FixedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// The state hash is pinned on printf's text: every value a position can hold must come out
// the same, rounding, signs, huge and non-finite values included.
TEST(FixedTextTest, WritesWhatPrintfWrites) {
    const float values[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -960.5f,
                            0.00005f,    // rounds on the fifth decimal
                            -0.00004f,   // rounds to a negative zero
                            0.99995f,
                            2.5f / 3,
                            123456.789f,
                            1e20f,
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN()};
    for (float value : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.4f", static_cast<double>(value));
        char buffer[64];
        EXPECT_EQ(std::string(cli::FixedText(value, 4, buffer)), expected) << value;
    }
}

}  // namespace
