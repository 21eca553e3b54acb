#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// One key of a curve. Tangents are slopes (value per second). An infinite tangent on either
// side of a segment makes that segment a step: it holds the left key's value until the next key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    bool operator==(const Keyframe&) const = default;
};

// What a curve does before its first key and after its last one.
enum class CurveWrapMode {
    Clamp,     // hold the end key's value
    Loop,      // repeat the keyed span
    PingPong,  // repeat the keyed span, every other repeat backwards
};

// A function of time given by keys, evaluated the way animation tools draw it: between two
// neighbouring keys a cubic Hermite segment that leaves the left key along its out-tangent and
// arrives at the right key along its in-tangent. An empty curve is 0 everywhere and a curve
// with one key is that key's value everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time. Keys at equal times keep their order and
    // make a jump: at that time the curve already has the later key's value.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1); a single key when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends, an S in between.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The value v from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);

    float Evaluate(float time) const;
    // The same value, for a caller that samples the curve at times that move on a little at
    // a time (an animator, frame after frame): `segment` is where the last sample fell. Any
    // value will do; it is checked against the time before use and updated.
    float Evaluate(float time, std::uint32_t& segment) const;

    // Inserts a key after any keys at the same time; returns its index.
    int AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }

    // The keyed span; both 0 for an empty curve.
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

private:
    // Maps a time outside the keyed span (which is not empty) into it by the wrap mode of
    // that side.
    double Wrap(double time) const;
    double EvaluateInside(double time, std::uint32_t& segment) const;
    void MakeSegments();

    // What sampling between two neighbouring keys reads, in the doubles it is worked out in
    // (widening a float is exact, so the results are those of the keys themselves).
    struct Segment {
        double start = 0, end = 0, span = 0;  // the keys' times and end - start
        double leftValue = 0, leftTangent = 0, rightValue = 0, rightTangent = 0;
        bool step = false;  // an infinite tangent on either side: holds the left value
    };
    std::vector<Keyframe> keys_;
    std::vector<Segment> segments_;  // segments_[i] runs from keys_[i] to keys_[i + 1]
};

}  // namespace engine
