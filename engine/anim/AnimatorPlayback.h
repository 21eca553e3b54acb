#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

// Where one layer of an animator is: its state, how far through it, how long it is.
struct AnimatorStateInfo {
    std::int32_t shortNameHash = 0;  // hash of the state's name
    // Loops completed plus the fraction of the current one; past 1 for a finished clip that
    // does not loop.
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass at speed 1
    float speed = 1;   // the state's own speed
    bool loop = false;
    bool IsName(std::string_view name) const;
};

// The playing state of one controller: parameter values and, for each layer, the current
// state (and the next one during a cross-fade) with its time. Advances by time, takes the
// transitions whose conditions hold and raises the events of the clips it plays. Knows nothing
// of objects: the animator applies the clip samples and delivers the events.
class AnimatorPlayback {
public:
    class EventSink {
    public:
        // Returns false when playback must stop for this update (the animator was disabled).
        virtual bool OnAnimationEvent(const AnimationClip& clip, const AnimationEvent& event) = 0;
        // A layer entered a state; told only while animators are traced.
        virtual void OnStateEntered(int /*layer*/, const std::string& /*state*/) {}

    protected:
        ~EventSink() = default;
    };

    // A clip to apply, with the time to sample it at and its share of the layer.
    struct ClipSample {
        const AnimationClip* clip = nullptr;
        float time = 0;
        float weight = 0;
    };

    enum class SetResult { Ok, NoParameter, WrongType };

    // Compiles the controller's names into indices and resets. Problems of the controller are
    // logged once here, each line starting with `owner`; broken transitions are left out.
    void Bind(Asset<AnimatorController> controller, const std::string& owner);
    const Asset<AnimatorController>& controller() const { return controller_; }

    // Parameters to their defaults, layer weights to their defaults, each layer to the start
    // of its default state (entered at the next update).
    void Reset();
    // Changes whenever Reset or Bind runs; the animator uses it to notice a reset made from
    // inside an event.
    std::uint64_t resetCount() const { return resets_; }
    // Changes whenever what Samples returns may have changed other than by a held layer's
    // time moving on: a state entered, a fade advanced, a layer weight set, any update of a
    // layer that was not held. The animator reuses a settled pose while it stays the same.
    std::uint64_t poseVersion() const { return poseVersion_; }

    // Advancing every layer by `deltaTime` seconds (the animator's speed already applied)
    // takes two calls: HoldLayers moves the held layers on, up to the first that needs the
    // full step, and returns that one (-1 when none does: no event can have been raised);
    // UpdateFrom then runs the rest of them.
    int HoldLayers(double deltaTime) {
        for (LayerPlay& play : play_)
            if (!Hold(play, deltaTime)) return static_cast<int>(&play - play_.data());
        return -1;
    }
    void UpdateFrom(int first, double deltaTime, EventSink& sink);

    // ---- parameters (by name hash) ----
    const AnimatorParameter* FindParameter(std::int32_t hash) const;
    SetResult SetFloat(std::int32_t hash, float value);
    SetResult SetInteger(std::int32_t hash, std::int32_t value);
    SetResult SetBool(std::int32_t hash, bool value);   // bools only
    SetResult SetTrigger(std::int32_t hash, bool set);  // triggers only
    float GetFloat(std::int32_t hash) const;
    std::int32_t GetInteger(std::int32_t hash) const;
    bool GetBool(std::int32_t hash) const;  // bools and triggers

    // ---- states and layers ----
    // Enters a state of a layer (or of the first layer that has it, for layer -1) at a
    // normalised time; its entry events are raised at the next update. False when there is
    // no such state.
    bool Play(std::int32_t stateHash, int layer, float normalizedTime);
    int layerCount() const { return static_cast<int>(play_.size()); }
    int LayerIndex(std::string_view layerName) const;
    float LayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);  // layer within range; weight in [0, 1]
    bool IsInTransition(int layer) const;
    AnimatorStateInfo CurrentStateInfo(int layer) const;
    AnimatorStateInfo NextStateInfo(int layer) const;  // empty unless in a transition
    const std::string& CurrentStateName(int layer) const;
    // The clips a layer shows now (two during a cross-fade); returns how many. Inline: the
    // animator asks every frame that its pose may move.
    int Samples(int layer, ClipSample out[2]) const;

private:
    enum class Flow { Continue, LayerChanged, Stop };

    struct Condition {
        int parameter = -1;
        ConditionMode mode = ConditionMode::If;
        double threshold = 0;
    };
    struct Transition {
        int target = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        double exitTime = 1;
        double duration = 0;
        double offset = 0;
        bool canTransitionToSelf = true;
    };
    struct State {
        std::string name;
        std::int32_t nameHash = 0;
        Asset<AnimationClip> clip;
        double duration = 1;  // seconds of one pass
        double speed = 1;
        bool loop = false;
        std::vector<const AnimationEvent*> events;  // by time
        std::vector<Transition> transitions;
    };
    struct Layer {
        std::string name;
        std::vector<State> states;
        std::vector<Transition> anyState;
        int defaultState = -1;
        float defaultWeight = 1;
    };
    // A position in a state: whole loops done and seconds into the current one.
    struct Position {
        int state = -1;
        std::int64_t loop = 0;
        double local = 0;
    };
    struct LayerPlay {
        Position current;
        Position next;
        bool inTransition = false;
        double elapsed = 0;
        double duration = 0;
        bool entryPending = false;  // the current state's entry events are still to be raised
        float weight = 1;
        std::uint64_t changes = 0;  // bumped by Play, so that an update in progress notices
        // Held: no transition is ready and none can become so before the parameters change
        // or the state's time reaches `heldUntil` (its next event, exit time or loop end), so
        // until then an update only moves the time on. Found after each full update.
        static constexpr std::uint64_t kNotHeld = ~std::uint64_t{0};  // never a count
        std::uint64_t heldParameters = kNotHeld;  // parameterChanges_ when it was found
        double heldUntil = 0;
        double heldSpeed = 0;  // the state's
    };
    struct Value {
        AnimatorParameterType type = AnimatorParameterType::Trigger;
        float f = 0;
        std::int32_t i = 0;
        bool b = false;
    };
    int ParameterIndex(std::int32_t hash) const;
    Transition Compile(const AnimatorLayer& layer, const AnimatorTransition& t) const;
    // Most layers spend most frames held (a clip that has finished, a loop between its
    // events, a state waiting for a parameter): for those the full step would look at every
    // transition only to move the time on, so it is skipped while the time stays short of the
    // next point where something can happen. The time moves exactly as the full step moves
    // it. False when the layer needs the full step.
    bool Hold(LayerPlay& play, double deltaTime) {
        if (play.current.state < 0) return true;
        if (play.heldParameters != parameterChanges_) return false;
        if (deltaTime <= 0 || play.heldSpeed <= 0) return true;
        const double target = play.current.local + deltaTime * play.heldSpeed;
        if (!(target < play.heldUntil)) return false;
        if (target > play.current.local) play.current.local = target;
        return true;
    }
    Flow StepLayer(int layer, double deltaTime, EventSink& sink);
    void NoteHeld(int layer);
    Flow AdvanceFreely(int layer, bool next, double amount, EventSink& sink);
    Flow RaiseEvents(int layer, bool next, double from, double to, bool includeFrom,
                     EventSink& sink);
    Flow Take(int layer, const Transition& t, EventSink& sink);
    const Transition* ReadyTransition(int layer, const std::vector<const Transition*>& taken) const;
    bool ConditionsHold(const Transition& t) const;
    struct ExitPoint {
        bool everyLoop = false;  // reached once per loop, at `local`
        std::int64_t loop = 0;
        double local = 0;
    };
    static ExitPoint ExitPointOf(const Transition& t, const State& s);
    static bool ExitReached(const Transition& t, const State& s, const Position& p);
    static double NextStop(const State& s, const Position& p, double target);
    AnimatorStateInfo Info(int layer, const Position& p) const;

    Asset<AnimatorController> controller_;
    std::vector<Layer> layers_;  // compiled from the controller
    std::vector<LayerPlay> play_;
    std::vector<AnimatorParameter> parameterDefs_;
    std::vector<std::int32_t> parameterHashes_;
    std::vector<Value> values_;
    std::uint64_t parameterChanges_ = 0;  // bumped whenever a parameter's value changes
    std::uint64_t poseVersion_ = 0;
    std::uint64_t resets_ = 0;
};

inline int AnimatorPlayback::Samples(int layer, ClipSample out[2]) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    const LayerPlay& play = play_[layer];
    int count = 0;
    auto add = [&](const Position& p, double weight) {
        if (p.state < 0 || weight <= 0) return;
        const State& s = layers_[layer].states[p.state];
        if (!s.clip) return;
        const double time =
            s.loop ? p.local : std::min(p.local, static_cast<double>(s.clip->length));
        out[count++] = {s.clip.get(), static_cast<float>(time), static_cast<float>(weight)};
    };
    if (play.inTransition) {
        const double progress = std::clamp(play.elapsed / play.duration, 0.0, 1.0);
        add(play.current, 1 - progress);
        add(play.next, progress);
    } else {
        add(play.current, 1);
    }
    return count;
}

}  // namespace engine
