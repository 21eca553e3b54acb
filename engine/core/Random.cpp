/*
 * Produces random integers and floats from one shared 128-bit state. InitState expands a seed into
 * the four state words, NextBits steps them, and the range functions scale its output, so the
 * sequence depends on the order and number of draws.
 */
#include "engine/core/Random.h"

#include "engine/core/RunContext.h"

namespace engine {

namespace {

struct State {
    std::uint32_t s[4];
};

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

State Seeded(std::uint64_t seed) {
    State st;
    // SplitMix advances seed through its reference, so the two calls give different values, a
    // first and then b.
    std::uint64_t a = SplitMix(seed), b = SplitMix(seed);
    st.s[0] = static_cast<std::uint32_t>(a);
    st.s[1] = static_cast<std::uint32_t>(a >> 32);
    st.s[2] = static_cast<std::uint32_t>(b);
    st.s[3] = static_cast<std::uint32_t>(b >> 32);
    return st;
}

State& TheState() {
    static PerRun<State> state{Seeded(0)};
    return state.value();
}

// k must lie in 1 to 31, since shifting a 32-bit value by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Random::InitState(std::uint64_t seed) { TheState() = Seeded(seed); }

std::uint32_t Random::NextBits() {
    std::uint32_t* s = TheState().s;
    std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::RangeInt(int minInclusive, int maxExclusive) {
    // An empty range returns before NextBits and so leaves the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening first keeps the subtraction from overflowing when the bounds are far apart, such as
    // INT_MIN and INT_MAX.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 random bits onto the span without a modulo's bias towards 0.
    std::uint64_t pick = (static_cast<std::uint64_t>(NextBits()) * span) >> 32;
    // For the range 1 to 7, span is 6; bits of 0x80000000 give pick 3 and the result 4.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1: both 0 and 1 can come out.
    return static_cast<float>(NextBits() >> 8) / 16777215.0f;
}

float Random::RangeFloat(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
