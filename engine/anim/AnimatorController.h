#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/core/EnumNames.h"

namespace engine {

enum class AnimatorParameterType : std::int32_t { Float, Int, Bool, Trigger };

template <>
struct EnumNames<AnimatorParameterType> {
    static std::string Name() { return "AnimatorParameterType"; }
    static std::vector<std::pair<std::string, int>> Values();
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;
    std::int32_t defaultInt = 0;
    bool defaultBool = false;  // bools only; triggers always start unset
};

enum class ConditionMode : std::int32_t {
    If,        // bool or trigger is set
    IfNot,     // bool is not set
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int not equal to the threshold
};

template <>
struct EnumNames<ConditionMode> {
    static std::string Name() { return "ConditionMode"; }
    static std::vector<std::pair<std::string, int>> Values();
};

struct AnimatorCondition {
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

// A way out of a state (or out of any state). All conditions must hold; with an exit time the
// transition also waits for the state's normalised time to reach it (in a looping state an
// exit time below 1 is reached once per loop). Triggers among the conditions are consumed
// when the transition is taken.
struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;               // normalised time of the state being left
    float duration = 0;               // seconds of cross-fade; 0 switches at once
    float offset = 0;                 // normalised time the target state starts at
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    Asset<AnimationClip> clip;  // may be empty: the state then lasts 1 s and animates nothing
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;   // layer 0 always plays at full weight
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;

    AnimatorState& AddState(std::string stateName, Asset<AnimationClip> stateClip = {},
                            float stateSpeed = 1);
    const AnimatorState* FindState(std::string_view stateName) const;
};

// An animator controller asset: parameters and layers of states with transitions. Plain data,
// built in code or by the content loader; shared by every animator that uses it.
// "float", "int", "bool" or "trigger", for messages.
const char* ParameterTypeName(AnimatorParameterType type);

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    AnimatorController& AddParameter(std::string parameterName, AnimatorParameterType type);
    AnimatorLayer& AddLayer(std::string layerName, float defaultWeight = 1);
    const AnimatorParameter* FindParameter(std::string_view parameterName) const;

    // The clip of every state that has one, layer by layer in state order; a clip that several
    // states play is listed for each of them.
    std::vector<Asset<AnimationClip>> Clips() const;
    // The same clips, each once.
    std::vector<Asset<AnimationClip>> UniqueClips() const;

    // Each problem as one line that names the controller, the layer, the state or transition
    // and what is wrong (unknown states and parameters, conditions that do not fit their
    // parameter, bad numbers), followed by the problems of its clips; empty when it is fine.
    std::vector<std::string> Validate() const;
};

}  // namespace engine
