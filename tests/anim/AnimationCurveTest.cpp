#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::AnimationCurve;
using engine::CurveWrapMode;
using engine::Keyframe;

constexpr float kInf = std::numeric_limits<float>::infinity();

struct Sample {
    float time;
    float value;
};

void ExpectSamples(const AnimationCurve& curve, const std::vector<Sample>& samples) {
    for (const Sample& s : samples) {
        EXPECT_EQ(curve.Evaluate(s.time), s.value) << "at t = " << s.time;
    }
}

TEST(AnimationCurveTest, KnownValues) {
    struct Case {
        const char* label;
        AnimationCurve curve;
        std::vector<Sample> samples;
    };
    // Segment 0..2 leaving at slope 2: the tangent is scaled by the segment length, so in
    // unit time the segment is 2s^3 - 5s^2 + 4s, which overshoots 1 (most at s = 2/3).
    const AnimationCurve overshoot({{0, 0, 0, 2}, {2, 1, 0, 0}});
    const std::vector<Case> cases = {
        {"linear",
         AnimationCurve::Linear(0, 0, 2, 10),
         {{0, 0}, {0.5f, 2.5f}, {1, 5}, {1.5f, 7.5f}, {2, 10}}},
        {"linear falling, late start",
         AnimationCurve::Linear(1, 4, 3, 0),
         {{1, 4}, {2, 2}, {2.5f, 1}, {3, 0}}},
        {"ease in-out",
         AnimationCurve::EaseInOut(0, 0, 1, 1),
         {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}}},
        {"ease in-out scaled",
         AnimationCurve::EaseInOut(2, 10, 4, 20),
         {{2, 10}, {3, 15}, {4, 20}}},
        {"overshoot", overshoot, {{1, 1.0f}, {1.5f, 1.03125f}, {2, 1}}},
        {"clamped outside",
         AnimationCurve::Linear(1, 3, 2, 5),
         {{-100, 3}, {0.999f, 3}, {2.001f, 5}, {1e9f, 5}}},
        {"constant", AnimationCurve::Constant(0, 5, 0.7f), {{-1, 0.7f}, {2.5f, 0.7f}, {9, 0.7f}}},
        {"single key", AnimationCurve({{3, 2, 10, 10}}), {{-5, 2}, {3, 2}, {50, 2}}},
        {"empty", AnimationCurve(), {{-1, 0}, {0, 0}, {1, 0}}},
        {"step by out-tangent",
         AnimationCurve({{0, 1, 0, kInf}, {1, 5, 0, 0}, {2, 3, 0, 0}}),
         {{0, 1}, {0.999f, 1}, {1, 5}, {1.5f, 4}, {2, 3}}},
        {"step by in-tangent",
         AnimationCurve({{0, 1, 0, 0}, {1, 5, -kInf, 0}}),
         {{0.5f, 1}, {1, 5}}},
        {"jump at equal times",
         AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 3, 0, 0}}),
         {{0.5f, 0.5f}, {1, 3}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ExpectSamples(c.curve, c.samples);
    }
    // The overshoot's peak really is above the end value.
    EXPECT_NEAR(overshoot.Evaluate(4.0f / 3.0f), 28.0f / 27.0f, 1e-6f);
}

TEST(AnimationCurveTest, WrapModesRepeatTheKeyedSpan) {
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 1);  // span 2
    curve.preWrapMode = CurveWrapMode::Loop;
    curve.postWrapMode = CurveWrapMode::Loop;
    ExpectSamples(curve, {{3, 1}, {3.5f, 0.25f}, {5, 0}, {8, 0.5f}, {0.5f, 0.75f}, {-3, 0}});

    curve.preWrapMode = CurveWrapMode::PingPong;
    curve.postWrapMode = CurveWrapMode::PingPong;
    ExpectSamples(curve, {{3.5f, 0.75f}, {5, 0}, {6, 0.5f}, {0.5f, 0.25f}, {-1, 1}, {-2, 0.5f}});

    // Each side follows its own mode.
    curve.preWrapMode = CurveWrapMode::Clamp;
    curve.postWrapMode = CurveWrapMode::Loop;
    ExpectSamples(curve, {{0, 0}, {-7, 0}, {4, 0.5f}});

    // No repeat of the span can be told apart at infinity, and NaN means the start.
    ExpectSamples(curve, {{kInf, 1}, {-kInf, 0}});
    EXPECT_EQ(curve.Evaluate(std::nanf("")), 0.0f);
}

TEST(AnimationCurveTest, WrappingACurveWithoutSpanHoldsItsEnds) {
    AnimationCurve curve({{2, 1, 0, 0}, {2, 4, 0, 0}});
    curve.preWrapMode = CurveWrapMode::Loop;
    curve.postWrapMode = CurveWrapMode::PingPong;
    ExpectSamples(curve, {{0, 1}, {2, 4}, {3, 4}});
}

TEST(AnimationCurveTest, KeysAreSortedWhateverTheOrderTheyCameIn) {
    const std::vector<Keyframe> sorted = {{0, 0, 0, 1}, {1, 2, 1, -1}, {3, 1, 0, 0}};
    const AnimationCurve reference(sorted);
    const AnimationCurve shuffled({sorted[2], sorted[0], sorted[1]});
    AnimationCurve added;
    EXPECT_EQ(added.AddKey(sorted[1]), 0);
    EXPECT_EQ(added.AddKey(sorted[2]), 1);
    EXPECT_EQ(added.AddKey(sorted[0]), 0);

    EXPECT_EQ(shuffled.keys(), sorted);
    EXPECT_EQ(added.keys(), sorted);
    EXPECT_EQ(reference.startTime(), 0.0f);
    EXPECT_EQ(reference.endTime(), 3.0f);
    for (float t = -0.5f; t <= 3.5f; t += 0.125f) {
        EXPECT_EQ(shuffled.Evaluate(t), reference.Evaluate(t)) << t;
        EXPECT_EQ(added.Evaluate(t), reference.Evaluate(t)) << t;
    }
    // A key added at an existing time goes after it, so it wins from that time on.
    EXPECT_EQ(added.AddKey({1, 7, 0, 0}), 2);
    EXPECT_EQ(added.Evaluate(1), 7.0f);
}

TEST(AnimationCurveTest, ASampleFindsItsSegmentWhereverTheLastOneFell) {
    // A staircase, so that every segment gives its own value: each key's value holds from its
    // time on, and the two keys at 2 make a jump. Looping after the end maps late times back.
    AnimationCurve stairs({{0, 10, 0, kInf},
                           {1, 20, 0, kInf},
                           {2, 30, 0, kInf},
                           {2, 40, 0, kInf},
                           {3, 50, 0, kInf},
                           {4, 60, 0, 0}});
    stairs.postWrapMode = CurveWrapMode::Loop;
    const std::vector<Sample> forward = {{0, 10},    {0.5f, 10},  {1, 20},     {1.99f, 20},
                                         {2, 40},    {2.5f, 40},  {3, 50},     {3.9f, 50},
                                         {4, 60},    {4.5f, 10},  {5.5f, 20},  {6.25f, 40}};
    const std::vector<Sample> backward(forward.rbegin(), forward.rend());
    const std::vector<Sample> jumping = {{3.5f, 50}, {0.25f, 10}, {6.25f, 40}, {1, 20},
                                         {4, 60},    {2, 40},     {-1, 10},    {3.5f, 50}};
    // Whatever segment the caller kept (any number, one past the end, garbage), and whichever
    // way the time moves, each sample is the value at its own time.
    const std::uint32_t starts[] = {0, 1, 2, 3, 4, 5, 6, 0xffffffffu};
    for (const std::vector<Sample>* run : {&forward, &backward, &jumping}) {
        for (const std::uint32_t start : starts) {
            std::uint32_t segment = start;
            for (const Sample& s : *run)
                EXPECT_EQ(stairs.Evaluate(s.time, segment), s.value)
                    << "at t = " << s.time << ", starting from segment " << start;
        }
    }
    // A key added later makes its own segment.
    std::uint32_t segment = 0;
    EXPECT_EQ(stairs.Evaluate(1.5f, segment), 20.0f);
    stairs.AddKey({1.5f, 25, 0, kInf});
    EXPECT_EQ(stairs.Evaluate(1.5f, segment), 25.0f);
    EXPECT_EQ(stairs.Evaluate(1.25f, segment), 20.0f);
}

TEST(AnimationCurveTest, FlatTangentsThroughMonotoneKeysStayMonotone) {
    // Flat tangents never overshoot, whatever the spacing: the guarantee fades rely on.
    const AnimationCurve curve(
        {{0, 0, 0, 0}, {0.1f, 0.5f, 0, 0}, {2, 0.6f, 0, 0}, {2.5f, 1, 0, 0}});
    float previous = curve.Evaluate(-1);
    for (float t = 0; t <= 3; t += 1.0f / 256) {
        const float v = curve.Evaluate(t);
        EXPECT_GE(v, previous) << "at t = " << t;
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        previous = v;
    }
}

TEST(AnimationCurveTest, DegenerateHelpersGiveOneKey) {
    const AnimationCurve line = AnimationCurve::Linear(1, 2, 1, 5);
    ASSERT_EQ(line.keys().size(), 1u);
    EXPECT_EQ(line.Evaluate(0), 5.0f);
    EXPECT_EQ(AnimationCurve::EaseInOut(0, 0, 0, 3).Evaluate(9), 3.0f);
    EXPECT_EQ(AnimationCurve::Constant(4, 4, 1).keys().size(), 1u);
}

TEST(AnimationCurveTest, RefusesKeysThatCannotBeOrderedOrEvaluated) {
    const float nan = std::nanf("");
    struct Case {
        std::vector<Keyframe> keys;
        std::string error;
    };
    const Case cases[] = {
        {{{0, 0, 0, 0}, {nan, 1, 0, 0}}, "AnimationCurve: key 1 has a non-finite time"},
        {{{kInf, 0, 0, 0}}, "AnimationCurve: key 0 has a non-finite time"},
        {{{0, kInf, 0, 0}}, "AnimationCurve: key 0 has a non-finite value"},
        {{{0, 0, nan, 0}}, "AnimationCurve: key 0 has a NaN in-tangent"},
        {{{0, 0, 0, 0}, {1, 0, 0, nan}}, "AnimationCurve: key 1 has a NaN out-tangent"},
    };
    for (const Case& c : cases) {
        try {
            AnimationCurve curve(c.keys);
            ADD_FAILURE() << "accepted, expected: " << c.error;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_THROW(curve.AddKey({nan, 0, 0, 0}), std::invalid_argument);
    EXPECT_EQ(curve.keys().size(), 2u);
}

}  // namespace
