/*
 * Seeds the generator, draws 1,000 interleaved int and float pairs to check their ranges, then
 * seeds it again and expects the first ten ints to come back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using namespace engine;

namespace {

TEST(RandomTest, RangesKeepTheirEndsAndRepeatWithTheSeed) {
    Random::InitState(42);
    std::vector<int> first;
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 1000; ++i) {
        int v = Random::RangeInt(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        sawHigh |= v == 2;
        if (i < 10) first.push_back(v);
        float f = Random::RangeFloat(-1, 1);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(Random::RangeInt(5, 5), 5);
    Random::InitState(42);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Random::RangeInt(0, 3), first[static_cast<std::size_t>(i)]);
        // The discarded float keeps the draws in the first loop's order; without it the ints could
        // come from other points of the sequence.
        Random::RangeFloat(-1, 1);
    }
}

}  // namespace
