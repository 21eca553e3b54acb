#pragma once

#include <cstdint>

namespace engine {

// The game's one random generator (xoshiro128**): seedable, the same sequence on every
// platform. The ranges state their ends explicitly.
class Random {
public:
    static void InitState(std::uint64_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int RangeInt(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float RangeFloat(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float Value();
    static std::uint32_t NextBits();
};

}  // namespace engine
