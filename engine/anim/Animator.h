#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPlayback.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class AnimatorSystem;
class TraceSink;

// Plays an animator controller on its object: keeps the parameters, runs the state machine of
// each layer, applies the clips' curves to the object and its descendants and raises the
// clips' events on the object's components. Updated by the AnimatorSystem after Update and
// the routines, before LateUpdate, with the frame's scaled time times `speed`. A disabled or
// inactive animator does nothing; enabling it again starts over from the default states with
// the parameters and layer weights at their defaults.
class Animator : public Component {
public:
    Asset<AnimatorController> controller;  // may be set or replaced at any time
    float speed = 1;                       // 0 freezes it where it is

    // The hash that the by-hash calls take: stable across runs, so it may be kept in statics.
    static std::int32_t StringToHash(std::string_view name);

    // ---- parameters ----
    // Unknown names and parameters of another type log a warning and change nothing.
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(const std::string& name);
    void SetTrigger(std::int32_t hash);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(std::int32_t hash);
    void SetBool(const std::string& name, bool value);
    void SetBool(std::int32_t hash, bool value);
    bool GetBool(const std::string& name);
    bool GetBool(std::int32_t hash);
    void SetFloat(const std::string& name, float value);
    void SetFloat(std::int32_t hash, float value);
    float GetFloat(const std::string& name);
    float GetFloat(std::int32_t hash);
    void SetInteger(const std::string& name, std::int32_t value);
    void SetInteger(std::int32_t hash, std::int32_t value);
    std::int32_t GetInteger(const std::string& name);
    std::int32_t GetInteger(std::int32_t hash);

    // ---- states and layers ----
    // Enters the state at once (its entry events and pose follow at the next update); layer
    // -1 means the first layer that has such a state.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
    void Play(std::int32_t stateHash, int layer = -1, float normalizedTime = 0);
    int layerCount();
    int GetLayerIndex(const std::string& layerName);
    // Layer 0 always plays at full weight: its weight reads 1 and setting it does nothing.
    float GetLayerWeight(int layer);
    void SetLayerWeight(int layer, float weight);  // clamped to [0, 1]
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);
    // The current state's name, "" when there is none (for logs and tests).
    std::string CurrentStateName(int layer = 0);

    // The controller's clips, one for each state that has one (see AnimatorController::Clips);
    // empty without a controller.
    std::vector<Asset<AnimationClip>> clips() const;

    // Starts over from the default states and finds the animated objects again (after the
    // hierarchy under the animator changed).
    void Rebind();

    // Problems that only show on an object: curves whose path or alpha target is not there,
    // events that no component of the object can receive. Empty when all is well.
    std::vector<std::string> CheckTargets() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Animator() override;

    static void Describe(TypeBuilder<Animator>& t);

private:
    friend class AnimatorSystem;

    // One animated property of one object.
    struct Binding {
        std::string path;
        AnimatedProperty property = AnimatedProperty::PositionX;
        std::string component;
        Ref<Transform> transform;
        Ref<Component> alphaTarget;
        float rest = 0;  // its value when bound: the base under partial weights and fades
    };

    class Events;

    // Ticks the first `count` of `animators`, skipping nulls: the AnimatorSystem's pass. Read
    // one by one, as events may add to the list and null entries of it.
    static void TickAll(const std::vector<Animator*>& animators, std::size_t count,
                        float deltaTime);
    // Advances by one frame's scaled time.
    void Tick(float deltaTime);

    bool EnsureBound();
    void ResolveBindings();
    std::vector<std::string> TargetProblems(bool withEvents) const;
    // The full update of the playback from layer `first`; false when an event disabled the
    // animator or gave it another controller.
    bool FullStep(int first, double step);
    void ApplyPose();
    bool ApplySameClip();
    // Works out values_ from inputs_; `sameClips` when the clips sampled are those of the
    // last time, so that the bindings touched and the write lists are too.
    void Evaluate(bool sameClips);
    void ListWrites();
    void WritePose();  // the touched values to their properties
    void FindTargets();
    void WriteAlphas();
    float StandStill(float speed);  // reports a speed that cannot be played
    float Read(const Binding& b) const;
    void Write(const Binding& b, float value) const;
    // The field of a transform that a property other than alpha is.
    struct Field {
        Vec3 Transform::*vector;
        float Vec3::*component;
    };
    static Field FieldOf(AnimatedProperty property);
    static void Store(Transform& t, AnimatedProperty property, float value);
    bool Deliver(const AnimationClip& clip, const AnimationEvent& event);
    // Logs why a parameter call did nothing; `name` is empty for the by-hash calls.
    void Report(AnimatorPlayback::SetResult result, const char* call, std::int32_t hash,
                std::string_view name, const char* wanted);
    bool Readable(const char* call, std::int32_t hash, std::string_view name);
    // Trace lines of a parameter set that succeeded and of a state entered.
    void TraceSet(TraceSink& sink, std::string_view call, std::int32_t hash,
                  std::string_view name);
    void TraceEntered(int layer, const std::string& state);
    bool CheckLayer(int layer, const char* call);
    std::string ControllerLabel() const;
    void PlayImpl(std::int32_t hash, std::string_view name, int layer, float normalizedTime);

    // The bindings of one clip's curves (-1 for a curve that counts for nothing) and the time
    // from which sampling it gives the same values whatever the time: -inf for a clip whose
    // curves have at most one key, +inf when some curve keeps moving or repeats.
    struct ClipBinding {
        std::vector<int> bindings;
        float settle = 0;
        // Where each curve was sampled last, so that the next sample looks there first.
        std::vector<std::uint32_t> segments;
    };
    // One clip sample that reaches a binding: what the pose of a frame is made of.
    struct PoseInput {
        int layer = 0;
        float layerWeight = 0;
        ClipBinding* clip = nullptr;
        AnimatorPlayback::ClipSample sample;
        float keyTime = 0;  // the sample's time, or the clip's settle time once past it
        bool operator==(const PoseInput& other) const;
    };

    AnimatorPlayback playback_;
    std::vector<Binding> bindings_;
    std::unordered_map<const AnimationClip*, ClipBinding> curveBindings_;
    // The bindings in the order the pose is written, those of one transform side by side;
    // each group ends at its entry of writeGroupEnds_.
    std::vector<int> writeOrder_;
    std::vector<std::uint32_t> writeGroupEnds_;
    // The bindings the last pose touched, in that order, the alpha ones apart; rebuilt when
    // other clips play. The writes of one transform follow each other, so it is looked up
    // once for all of them.
    struct FieldWrite {
        int binding = 0;
        Field field;
    };
    struct TransformWrites {
        Ref<Transform> transform;
        std::uint32_t end = 0;  // its writes run up to this one in fieldWrites_
    };
    std::vector<FieldWrite> fieldWrites_;
    std::vector<TransformWrites> transformWrites_;
    // The same writes as the floats they store into, in live transforms: found again when
    // the lists change or the hierarchy epoch moves on. A transform goes only with its
    // object, which moves the epoch on, so while it stands the floats found are still there.
    struct Target {
        float* at = nullptr;
        int binding = 0;
    };
    std::vector<Target> targets_;
    std::uint64_t targetsEpoch_ = 0;  // 0: to be found (epochs start at 1)
    std::vector<int> alphaWrites_;
    bool bindingsResolved_ = false;
    const AnimatorController* targetsReported_ = nullptr;
    bool speedReported_ = false;
    // Scratch space of ApplyPose, kept to avoid allocating every frame.
    std::vector<float> values_, sum_, cover_;
    std::vector<std::uint32_t> seen_;
    std::vector<int> layerTouched_;
    std::vector<char> touched_;
    std::uint32_t stamp_ = 0;
    // The inputs of the last pose worked out: while a frame's match them, values_ still
    // holds the pose and only needs writing again.
    std::vector<PoseInput> inputs_;
    bool poseValid_ = false;
    // The playback's pose version at which every sample of the last pose was past its clip's
    // settle time (kNotSettled when it was not): while the version stays, later times give
    // the same pose.
    static constexpr std::uint64_t kNotSettled = ~std::uint64_t{0};
    std::uint64_t settledAt_ = kNotSettled;
    // The playback's pose version when the last pose was gathered.
    std::uint64_t posedAt_ = kNotSettled;

    AnimatorSystem* system_ = nullptr;
    int systemSlot_ = -1;
};

}  // namespace engine
