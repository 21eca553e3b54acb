#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// NaN times would break the ordering the whole curve relies on, so they never get in.
void CheckKey(const Keyframe& key, std::size_t index) {
    const char* problem = nullptr;
    if (!std::isfinite(key.time))
        problem = "a non-finite time";
    else if (!std::isfinite(key.value))
        problem = "a non-finite value";
    else if (std::isnan(key.inTangent))
        problem = "a NaN in-tangent";
    else if (std::isnan(key.outTangent))
        problem = "a NaN out-tangent";
    if (problem) {
        throw std::invalid_argument("AnimationCurve: key " + std::to_string(index) + " has " +
                                    problem);
    }
}

bool EarlierTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Two keys with the given tangents, or one key where the span is empty.
AnimationCurve TwoKeys(float t0, float v0, float t1, float v1, float tangent) {
    if (t0 == t1) return AnimationCurve({Keyframe{t1, v1, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{t0, v0, tangent, tangent}, Keyframe{t1, v1, tangent, tangent}});
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    for (std::size_t i = 0; i < keys_.size(); ++i) CheckKey(keys_[i], i);
    std::stable_sort(keys_.begin(), keys_.end(), EarlierTime);
    MakeSegments();
}

void AnimationCurve::MakeSegments() {
    segments_.clear();
    for (std::size_t i = 0; i + 1 < keys_.size(); ++i) {
        const Keyframe& a = keys_[i];
        const Keyframe& b = keys_[i + 1];
        segments_.push_back({a.time, b.time, static_cast<double>(b.time) - a.time, a.value,
                             a.outTangent, b.value, b.inTangent,
                             std::isinf(a.outTangent) || std::isinf(b.inTangent)});
    }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t0 == t1 ? 0.0f : (v1 - v0) / (t1 - t0);
    return TwoKeys(t0, v0, t1, v1, slope);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return TwoKeys(t0, v0, t1, v1, 0.0f);
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return TwoKeys(t0, v, t1, v, 0.0f);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    CheckKey(key, keys_.size());
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierTime);
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    MakeSegments();
    return static_cast<int>(index);
}

float AnimationCurve::Evaluate(float time) const {
    std::uint32_t segment = 0;
    return Evaluate(time, segment);
}

float AnimationCurve::Evaluate(float time, std::uint32_t& segment) const {
    if (segments_.empty()) return keys_.empty() ? 0.0f : keys_.front().value;
    double t = time;
    // Inside the keyed span (the usual case) first; NaN fails both tests.
    if (t >= segments_.front().start && t <= segments_.back().end)
        return static_cast<float>(EvaluateInside(t, segment));
    // NaN is treated as the start; infinities clamp whatever the wrap mode, as no repeat
    // of the span can be told apart there.
    if (std::isnan(time)) return keys_.front().value;
    if (t < startTime()) {
        // A curve whose keys share one time has no span to repeat.
        const bool hold = preWrapMode == CurveWrapMode::Clamp || endTime() == startTime();
        if (hold || std::isinf(t)) return keys_.front().value;
        t = Wrap(t);
    } else if (t > endTime()) {
        const bool hold = postWrapMode == CurveWrapMode::Clamp || endTime() == startTime();
        if (hold || std::isinf(t)) return keys_.back().value;
        t = Wrap(t);
    }
    return static_cast<float>(EvaluateInside(t, segment));
}

double AnimationCurve::Wrap(double time) const {
    const double start = startTime();
    const double span = static_cast<double>(endTime()) - start;
    const CurveWrapMode mode = time < start ? preWrapMode : postWrapMode;
    if (mode == CurveWrapMode::Loop) {
        double u = std::fmod(time - start, span);
        if (u < 0) u += span;
        return start + u;
    }
    double u = std::fmod(time - start, 2 * span);
    if (u < 0) u += 2 * span;
    if (u > span) u = 2 * span - u;
    return start + u;
}

double AnimationCurve::EvaluateInside(double time, std::uint32_t& segment) const {
    // The segment that ends at the first key later than `time`. At a key's exact time that
    // key starts the segment, so jumps take effect at their time; a segment between keys at
    // one time is never the one.
    if (time >= segments_.back().end) return keys_.back().value;
    std::size_t at = segment;
    if (!(at < segments_.size() && segments_[at].start <= time && time < segments_[at].end)) {
        const auto right =
            std::upper_bound(segments_.begin(), segments_.end(), time,
                             [](double t, const Segment& s) { return t < s.start; });
        if (right == segments_.begin()) return keys_.front().value;
        at = static_cast<std::size_t>(right - segments_.begin()) - 1;
        segment = static_cast<std::uint32_t>(at);
    }
    const Segment& g = segments_[at];
    if (g.step) return g.leftValue;

    const double dt = g.span;
    const double s = (time - g.start) / dt;
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double h00 = 2 * s3 - 3 * s2 + 1;
    const double h10 = s3 - 2 * s2 + s;
    const double h01 = -2 * s3 + 3 * s2;
    const double h11 = s3 - s2;
    return h00 * g.leftValue + h10 * dt * g.leftTangent + h01 * g.rightValue +
           h11 * dt * g.rightTangent;
}

}  // namespace engine
