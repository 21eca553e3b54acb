/*
 * Builds up animator controllers in code, looks up their parameters, states and clips, and checks
 * a whole controller for mistakes. The adders append to the controller's own lists without testing
 * anything, so a bad name, number or reference stays there until Validate runs. Validate hands an
 * empty list to a Checker, which goes through the parameters, then the layers with their states
 * and transitions, then the clips, and appends one line of text for each problem. The checks lean
 * on the same lookups that other callers use, so a name counts as found there exactly when
 * FindState or FindParameter finds it.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimDetail.h"

namespace engine {

using anim_detail::FormatNumber;

// The numbers are written out by hand rather than taken from the enum, so a change to either has
// to be carried over to the other.
std::vector<std::pair<std::string, int>> EnumNames<AnimatorParameterType>::Values() {
    return {{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}};
}

std::vector<std::pair<std::string, int>> EnumNames<ConditionMode>::Values() {
    return {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}};
}

// The result refers to the element inside the layer, not to a copy, so edits through it change the
// layer. Names are not compared here: a second state of the same name is added too.
AnimatorState& AnimatorLayer::AddState(std::string stateName, Asset<AnimationClip> stateClip,
                                       float stateSpeed) {
    states.push_back({std::move(stateName), std::move(stateClip), stateSpeed, {}});
    return states.back();
}

// With duplicate names the first state wins. The pointer leads into the layer's own list and is
// null when no state matches.
const AnimatorState* AnimatorLayer::FindState(std::string_view stateName) const {
    for (const AnimatorState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

AnimatorController& AnimatorController::AddParameter(std::string parameterName,
                                                     AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = std::move(parameterName);
    p.type = type;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName, float defaultWeight) {
    AnimatorLayer layer;
    layer.name = std::move(layerName);
    layer.defaultWeight = defaultWeight;
    layers.push_back(std::move(layer));
    return layers.back();
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view parameterName) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

// Goes layer by layer in state order and skips states without a clip, so callers may dereference
// each entry. A clip that two states share is listed twice.
std::vector<Asset<AnimationClip>> AnimatorController::Clips() const {
    std::vector<Asset<AnimationClip>> clips;
    for (const AnimatorLayer& layer : layers)
        for (const AnimatorState& state : layer.states)
            if (state.clip) clips.push_back(state.clip);
    return clips;
}

// Keeps the first appearance of each clip in the order of Clips: A, B, A gives A, B. The search is
// linear over the clips kept so far.
std::vector<Asset<AnimationClip>> AnimatorController::UniqueClips() const {
    std::vector<Asset<AnimationClip>> clips;
    for (Asset<AnimationClip>& clip : Clips())
        if (std::find(clips.begin(), clips.end(), clip) == clips.end())
            clips.push_back(std::move(clip));
    return clips;
}

const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    // Reached only by a value outside the enum, such as one cast from a bad number.
    return "unknown";
}

namespace {

const char* ModeName(ConditionMode mode) {
    switch (mode) {
        case ConditionMode::If:
            return "If";
        case ConditionMode::IfNot:
            return "IfNot";
        case ConditionMode::Greater:
            return "Greater";
        case ConditionMode::Less:
            return "Less";
        case ConditionMode::Equals:
            return "Equals";
        case ConditionMode::NotEqual:
            return "NotEqual";
    }
    return "unknown";
}

// Why a condition cannot test its parameter, or null when it can.
const char* ConditionMisfit(ConditionMode mode, AnimatorParameterType type) {
    using T = AnimatorParameterType;
    // A trigger can be tested only with If, a float only with Greater or Less. Equals and NotEqual
    // are kept to ints. The text returned is a fragment that CheckTransition puts into its report.
    switch (mode) {
        case ConditionMode::If:
            return type == T::Bool || type == T::Trigger ? nullptr : "needs a bool or a trigger";
        case ConditionMode::IfNot:
            return type == T::Bool ? nullptr : "needs a bool";
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return type == T::Float || type == T::Int ? nullptr : "needs a float or an int";
        case ConditionMode::Equals:
        case ConditionMode::NotEqual:
            return type == T::Int ? nullptr : "needs an int";
    }
    return "is not a known condition";
}

// The finite test turns away infinity, which would pass the comparison alone. The bound itself is
// allowed: with low 0, 0 passes and -0.5 does not.
bool IsNumberFrom(float value, float low) {
    return std::isfinite(value) && value >= low;
}

// Holds references to the controller and to the caller's list, so both must outlive it. It only
// reads the controller and goes on after a problem, so that one run gathers them all.
class Checker {
public:
    Checker(const AnimatorController& controller, std::vector<std::string>& problems)
        : c_(controller), problems_(problems) {
        label_ =
            c_.name.empty() ? std::string("controller (unnamed)") : "controller '" + c_.name + "'";
    }

    void Run() {
        CheckParameters();
        for (std::size_t i = 0; i < c_.layers.size(); ++i) CheckLayer(i);
        // Going over the unique clips keeps the problems of a shared clip from being listed once
        // for each state that plays it.
        for (const auto& clip : c_.UniqueClips())
            for (std::string& p : clip->Validate()) Report(label_ + ", " + p);
    }

private:
    void Report(std::string text) { problems_.push_back(std::move(text)); }

    void CheckParameters() {
        for (std::size_t i = 0; i < c_.parameters.size(); ++i) {
            const AnimatorParameter& p = c_.parameters[i];
            const auto where = [&] { return label_ + ", parameter " + std::to_string(i); };
            if (p.name.empty()) {
                Report(where() + " has no name");
                // Without a name there is nothing to compare, so the remaining checks are skipped
                // for this parameter.
                continue;
            }
            if (p.type == AnimatorParameterType::Float && !std::isfinite(p.defaultFloat))
                Report(where() + " ('" + p.name + "'): the default is not a number");
            // Looks only at earlier parameters and stops at the first clash, so a pair is reported
            // once, at the later one. With three parameters named 'a', numbers 1 and 2 each get
            // one report, both against number 0.
            for (std::size_t j = 0; j < i; ++j) {
                const std::string& other = c_.parameters[j].name;
                if (other == p.name) {
                    Report(where() + ": the name '" + p.name + "' is used twice");
                    break;
                }
                // Parameters can also be addressed by hash, where two such names could not be told
                // apart. Equal names are handled first, since they have equal hashes too and would
                // get the wrong message.
                if (anim_detail::HashName(other) == anim_detail::HashName(p.name)) {
                    Report(where() + ": the names '" + other + "' and '" + p.name +
                           "' have the same hash; rename one");
                    break;
                }
            }
        }
    }

    // Each place is worded only for a problem found there: every animator validates its
    // controller when it binds.
    void CheckLayer(std::size_t index) {
        const AnimatorLayer& layer = c_.layers[index];
        const auto where = [&] {
            return label_ + ", layer " + std::to_string(index) +
                   (layer.name.empty() ? "" : " ('" + layer.name + "')");
        };
        for (std::size_t j = 0; j < index; ++j)
            if (!layer.name.empty() && c_.layers[j].name == layer.name)
                Report(where() + ": the layer name is used twice");
        // NaN is neither below 0 nor above 1, so the range tests alone would let it through.
        if (!std::isfinite(layer.defaultWeight) || layer.defaultWeight < 0 ||
            layer.defaultWeight > 1)
            Report(where() + ": the default weight " + FormatNumber(layer.defaultWeight) +
                   " is not from 0 to 1");
        // An empty default state is accepted; only a name that leads nowhere is reported.
        if (!layer.defaultState.empty() && !layer.FindState(layer.defaultState))
            Report(where() + ": the default state '" + layer.defaultState +
                   "' is not in the layer");

        // A state without a name is labelled by its index, so its other problems can still be
        // located.
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            const AnimatorState& state = layer.states[s];
            const auto stateWhere = [&] {
                return where() + ", state " +
                       (state.name.empty() ? std::to_string(s) : "'" + state.name + "'");
            };
            if (state.name.empty()) Report(stateWhere() + " has no name");
            for (std::size_t j = 0; j < s; ++j)
                if (!state.name.empty() && layer.states[j].name == state.name) {
                    Report(stateWhere() + ": the state name is used twice in the layer");
                    break;
                }
            if (!IsNumberFrom(state.speed, 0))
                Report(stateWhere() + ": the speed " + FormatNumber(state.speed) +
                       " is not a number from 0 up");
            for (std::size_t t = 0; t < state.transitions.size(); ++t)
                CheckTransition(layer, state.transitions[t], false, [&] {
                    return stateWhere() + ", transition " + std::to_string(t);
                });
        }
        for (std::size_t t = 0; t < layer.anyStateTransitions.size(); ++t)
            CheckTransition(layer, layer.anyStateTransitions[t], true, [&] {
                return where() + ", any-state transition " + std::to_string(t);
            });
    }

    // `place` is called only when a problem is worded, and the texts nest: "controller 'Hero',
    // layer 0 ('Base'), state 'Idle', transition 1 (to 'Run'): no state 'Run' in the layer". The
    // target is looked up in the transition's own layer, so a state of another layer does not
    // count.
    template <class Where>
    void CheckTransition(const AnimatorLayer& layer, const AnimatorTransition& t,
                         bool fromAnyState, const Where& place) {
        const auto where = [&] { return place() + " (to '" + t.to + "')"; };
        if (!layer.FindState(t.to)) Report(where() + ": no state '" + t.to + "' in the layer");
        if (t.hasExitTime && fromAnyState)
            Report(where() + ": an any-state transition cannot wait for an exit time");
        // The exit time matters only when the transition uses one. There is no upper limit, so 2.5
        // passes.
        if (t.hasExitTime && !IsNumberFrom(t.exitTime, 0))
            Report(where() + ": the exit time " + FormatNumber(t.exitTime) +
                   " is not a number from 0 up");
        if (!IsNumberFrom(t.duration, 0))
            Report(where() + ": the duration " + FormatNumber(t.duration) +
                   " is not a number of seconds from 0 up");
        if (!std::isfinite(t.offset) || t.offset < 0 || t.offset > 1)
            Report(where() + ": the offset " + FormatNumber(t.offset) + " is not from 0 to 1");
        if (fromAnyState && t.conditions.empty())
            Report(where() +
                   ": an any-state transition without conditions would be taken "
                   "in every frame");
        for (std::size_t i = 0; i < t.conditions.size(); ++i) {
            const AnimatorCondition& cond = t.conditions[i];
            const auto condWhere = [&] {
                return where() + ", condition " + std::to_string(i) + " (" +
                       ModeName(cond.mode) + " '" + cond.parameter + "')";
            };
            const AnimatorParameter* p = c_.FindParameter(cond.parameter);
            if (!p) {
                Report(condWhere() + ": no parameter '" + cond.parameter + "'");
                // With no parameter there is no type to hold the condition against.
                continue;
            }
            if (const char* misfit = ConditionMisfit(cond.mode, p->type)) {
                Report(condWhere() + ": " + misfit + ", and '" + p->name + "' is a " +
                       ParameterTypeName(p->type));
                // A condition of the wrong kind gets this one report; its threshold is not looked
                // at.
                continue;
            }
            // If and IfNot do not use the threshold, so whatever it holds is accepted for them.
            const bool numeric =
                cond.mode != ConditionMode::If && cond.mode != ConditionMode::IfNot;
            // Must come before the whole-number test: NaN differs from its own rounding and would
            // be reported as a fraction. For Equals, 2 passes, while 2.5 rounds to 3 and is
            // reported.
            if (numeric && !std::isfinite(cond.threshold))
                Report(condWhere() + ": the threshold is not a number");
            else if ((cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEqual) &&
                     cond.threshold != std::round(cond.threshold))
                Report(condWhere() + ": the threshold " + FormatNumber(cond.threshold) +
                       " is not a whole number");
        }
    }

    const AnimatorController& c_;
    std::vector<std::string>& problems_;
    // Worked out once in the constructor, as each report starts with it.
    std::string label_;
};

}  // namespace

// An empty result means that no problem was found. The order is fixed by Run, so the same
// controller gives the same list each time its clips report the same.
std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    Checker(*this, problems).Run();
    return problems;
}

}  // namespace engine
