#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Reflection.h"

namespace engine {

// The properties a clip can animate.
enum class AnimatedProperty : std::int32_t {
    PositionX,  // localPosition.x
    PositionY,
    PositionZ,
    ScaleX,  // localScale.x
    ScaleY,
    ScaleZ,
    RotationZ,  // localEulerAngles.z, degrees
    Alpha,      // the opacity of an AlphaTarget component (image colour, canvas group)
};

template <>
struct EnumNames<AnimatedProperty> {
    static std::string Name() { return "AnimatedProperty"; }
    static std::vector<std::pair<std::string, int>> Values();
};

// One animated property of one object, found by its path relative to the animator's object
// ("" is the animator's own object, "Body/Tail" a descendant).
struct ClipCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    // Alpha only: the type name of the component to drive ("CanvasGroup"); empty drives the
    // first component of the object that takes an animated alpha.
    std::string component;
    AnimationCurve curve;
};

// A call of an operation by name at a time of the clip, on the components of the animator's
// object.
struct AnimationEvent {
    float time = 0;
    std::string operation;
    OpArg argument;  // none, or a bool, int, float or string
};

// An animation asset: a length, whether it loops, property curves and events. Plain data,
// built in code or by the content loader; Validate reports what cannot play as written.
class AnimationClip {
public:
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events;

    AnimationClip& AddCurve(std::string path, AnimatedProperty property, AnimationCurve curve,
                            std::string component = {});
    AnimationClip& AddEvent(float time, std::string operation, OpArg argument = {});

    // Each problem as one line that names the clip and what is wrong; empty when it is fine.
    std::vector<std::string> Validate() const;

    // "localPosition.x", ... "alpha": the names content files use.
    static const char* PropertyName(AnimatedProperty property);
    static std::optional<AnimatedProperty> ParseProperty(std::string_view name);
};

}  // namespace engine
