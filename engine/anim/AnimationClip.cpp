/*
 * Links the animated properties to their names in content files, fills clips and reports what in
 * them cannot play. One table serves all the name lookups, so a name that is printed can also be
 * parsed. AddCurve and AddEvent append without checking, which leaves Validate to judge the clip
 * as a whole once its length, curves and events are in place.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>
#include <variant>

#include "engine/anim/AnimDetail.h"

namespace engine {

namespace {

// A new AnimatedProperty needs a row here. Without one, PropertyName calls it unknown,
// ParseProperty cannot find it and Values leaves it out.
constexpr std::pair<AnimatedProperty, const char*> kPropertyNames[] = {
    {AnimatedProperty::PositionX, "localPosition.x"},
    {AnimatedProperty::PositionY, "localPosition.y"},
    {AnimatedProperty::PositionZ, "localPosition.z"},
    {AnimatedProperty::ScaleX, "localScale.x"},
    {AnimatedProperty::ScaleY, "localScale.y"},
    {AnimatedProperty::ScaleZ, "localScale.z"},
    {AnimatedProperty::RotationZ, "localEulerAngles.z"},
    {AnimatedProperty::Alpha, "alpha"},
};

std::string ClipLabel(const AnimationClip& clip) {
    return clip.name.empty() ? std::string("clip (unnamed)") : "clip '" + clip.name + "'";
}

}  // namespace

// Pairs each name with its enumerator's number, so "localPosition.x" comes with 0 and "alpha" with
// 7.
std::vector<std::pair<std::string, int>> EnumNames<AnimatedProperty>::Values() {
    std::vector<std::pair<std::string, int>> values;
    for (const auto& [property, name] : kPropertyNames)
        values.emplace_back(name, static_cast<int>(property));
    return values;
}

const char* AnimationClip::PropertyName(AnimatedProperty property) {
    for (const auto& [p, name] : kPropertyNames)
        if (p == property) return name;
    // A value outside the table still gives printable text, never null.
    return "unknown property";
}

// The match is exact, case included: "alpha" is found, "Alpha" is not.
std::optional<AnimatedProperty> AnimationClip::ParseProperty(std::string_view name) {
    for (const auto& [property, n] : kPropertyNames)
        if (name == n) return property;
    return std::nullopt;
}

AnimationClip& AnimationClip::AddCurve(std::string path, AnimatedProperty property,
                                       AnimationCurve curve, std::string component) {
    // The braces follow ClipCurve's field order, where `component` stands before `curve`, unlike
    // in the parameter list.
    curves.push_back({std::move(path), property, std::move(component), std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string operation, OpArg argument) {
    // Events stay in the order of the calls; they are not sorted by time.
    events.push_back({time, std::move(operation), std::move(argument)});
    return *this;
}

std::vector<std::string> AnimationClip::Validate() const {
    using anim_detail::FormatNumber;
    std::vector<std::string> problems;
    const std::string label = ClipLabel(*this);
    // Kept for the checks below: with a negative or non-finite length, the loop and end-of-clip
    // checks are skipped, so one bad length is not reported again for each event.
    const bool lengthOk = std::isfinite(length) && length >= 0;
    if (!lengthOk)
        problems.push_back(label + ": length " + FormatNumber(length) +
                           " is not a number of seconds from 0 up");
    // Length 0 is accepted for a clip that plays once.
    if (lengthOk && loop && length == 0)
        problems.push_back(label + ": a looping clip needs a length above 0");

    // Where a problem is, worded only for a problem: every animator validates its
    // controller's clips when it binds.
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const ClipCurve& c = curves[i];
        const auto where = [&] {
            return label + ", curve " + std::to_string(i) + " (" +
                   (c.path.empty() ? std::string("own object") : "'" + c.path + "'") + ", " +
                   PropertyName(c.property) + ")";
        };
        // An empty path is the animator's own object, and front() and back() may not be called on
        // it. "Body/Tail" passes; "/Body" and "Body/" are reported.
        if (!c.path.empty() && (c.path.front() == '/' || c.path.back() == '/'))
            problems.push_back(where() +
                               ": the path must be relative, without a leading or "
                               "trailing '/'");
        if (!c.component.empty() && c.property != AnimatedProperty::Alpha)
            problems.push_back(where() + ": a component type is only meaningful for alpha");
        // Looks only at earlier curves and stops at the first match, so a clash is reported once,
        // at the later curve. If curves 0, 1 and 2 are alike, 1 and 2 each name 0.
        for (std::size_t j = 0; j < i; ++j) {
            const ClipCurve& o = curves[j];
            // Two alpha curves on one path clash only if they name the same component; an empty
            // name and "CanvasGroup" count as different.
            if (o.path == c.path && o.property == c.property && o.component == c.component) {
                problems.push_back(where() + ": animates the same property as curve " +
                                   std::to_string(j));
                break;
            }
        }
    }

    for (std::size_t i = 0; i < events.size(); ++i) {
        const AnimationEvent& e = events[i];
        const auto where = [&] {
            return label + ", event " + std::to_string(i) + " ('" + e.operation + "' at " +
                   FormatNumber(e.time) + " s)";
        };
        if (e.operation.empty()) problems.push_back(where() + ": names no operation");
        // An event exactly at the end is fine: with length 2, time 2 passes and 2.5 is reported.
        // An event gets at most one problem about its time, but may also get the others here.
        if (!std::isfinite(e.time) || e.time < 0)
            problems.push_back(where() + ": the time must be a number of seconds from 0 up");
        else if (lengthOk && e.time > length)
            problems.push_back(where() + ": lies after the clip's end at " +
                               FormatNumber(length) + " s and would never be raised");
        if (std::holds_alternative<ObjectId>(e.argument))
            problems.push_back(where() + ": an object cannot be the argument of a clip's event");
    }
    return problems;
}

}  // namespace engine
