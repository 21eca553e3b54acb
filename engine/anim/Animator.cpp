/*
 * Plays an animator controller's clips onto the object's transforms and alpha targets. A tick
 * binds the controller if it has changed, moves the playback on, works out the pose from the clips
 * now showing, and writes it to the bound properties. Bindings are the shared ground: each curve
 * of a clip maps to a numbered binding, and the value arrays and write lists use those numbers, so
 * resolving bindings must come before any pose and invalidates all that was built on the old ones.
 * Version marks and the remembered inputs let a tick skip working out a pose that cannot have
 * changed, though the values are still written. The public calls for parameters, states and layers
 * bind first, so they work before the first tick, and log a warning for misuse.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AlphaTarget.h"
#include "engine/anim/AnimDetail.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Portability.h"
#include "engine/core/Trace.h"

namespace engine {

using anim_detail::FormatNumber;
using SetResult = AnimatorPlayback::SetResult;

namespace {

// The component of an object that a curve's alpha drives, or null.
Component* FindAlphaTarget(const GameObject& object, const std::string& componentType) {
    // Components are tried in the object's order and the first match wins, so with an empty
    // componentType an object with two alpha targets has only the earlier one driven.
    for (const auto& c : object.components())
        if (dynamic_cast<AlphaTarget*>(c.get()) &&
            (componentType.empty() || c->type().name == componentType))
            return c.get();
    return nullptr;
}

// For messages only, so that a clip without a name still shows up as something in the log.
std::string ClipName(const AnimationClip& clip) {
    return clip.name.empty() ? std::string("(unnamed)") : clip.name;
}

// From what time every curve of the clip gives its final values (see ClipBinding::settle).
float SettleTime(const AnimationClip& clip) {
    // Minus infinity is the answer for a clip without curves or with constant curves alone: any
    // ordinary time is past it, so such a clip counts as settled from the start.
    float settle = -std::numeric_limits<float>::infinity();
    for (const ClipCurve& c : clip.curves) {
        const AnimationCurve& curve = c.curve;
        // A curve of at most one key has the same value at every time, so it never delays
        // settling, whatever its wrap mode.
        if (curve.keys().size() <= 1) continue;
        // A repeating curve keeps changing after its last key, so one of them is enough to keep
        // the whole clip from settling.
        if (curve.postWrapMode != CurveWrapMode::Clamp)
            return std::numeric_limits<float>::infinity();
        // The latest end counts: clamped curves ending at 0.5 and 1.2 make the clip settle at 1.2,
        // when the slower one stops too.
        settle = std::max(settle, curve.endTime());
    }
    return settle;
}

// Bit for bit, so that -0 and +0 (and NaNs, never equal) are told apart.
bool Same(float a, float b) {
    // The a == a part is false for NaN, so an input holding a NaN counts as changed each time it
    // is compared and the pose is worked out again.
    return compat::BitCast<std::uint32_t>(a) == compat::BitCast<std::uint32_t>(b) && a == a;
}

// Tests for the operation the same way as Deliver picks its receivers, so the early check and the
// delivery agree on what a receiver is.
bool HasReceiver(const GameObject& object, std::string_view operation) {
    for (const auto& c : object.components())
        if (c->type().FindOperation(operation)) return true;
    return false;
}

}  // namespace

// Hands the playback's events to the animator.
class Animator::Events final : public AnimatorPlayback::EventSink {
public:
    explicit Events(Animator& animator) : animator_(animator) {}
    // The result is Deliver's: whether this animator is still active with the same controller
    // after the handlers have run.
    bool OnAnimationEvent(const AnimationClip& clip, const AnimationEvent& event) override {
        return animator_.Deliver(clip, event);
    }
    void OnStateEntered(int layer, const std::string& state) override {
        animator_.TraceEntered(layer, state);
    }

private:
    Animator& animator_;
};

// The setters and getters by name go through this same hash, so a caller may compute it once, keep
// it and use the overloads that take a hash.
std::int32_t Animator::StringToHash(std::string_view name) {
    return anim_detail::HashName(name);
}

// ---- binding ------------------------------------------------------------------------

bool Animator::EnsureBound() {
    // The public controller field can be assigned at any time without a call to this class, so the
    // change is found here by comparing it with what the playback holds.
    if (controller.get() != playback_.controller().get()) {
        playback_.Bind(controller, DebugName());
        bindings_.clear();
        curveBindings_.clear();
        bindingsResolved_ = false;
        // inputs_ still points into the curveBindings_ entries just cleared. With poseValid_
        // false, neither ApplySameClip nor ApplyPose follows those pointers before ResolveBindings
        // empties the list.
        poseValid_ = false;
        settledAt_ = posedAt_ = kNotSettled;
    }
    return playback_.controller() != nullptr;
}

// Starts the playback over and leaves the bindings to be resolved in a later tick. That looks up
// the targets again and takes the values the properties have at that moment as the new rest
// values.
void Animator::Rebind() {
    if (!EnsureBound()) return;
    playback_.Reset();
    bindingsResolved_ = false;
}

std::string Animator::ControllerLabel() const {
    const auto& c = playback_.controller();
    return c && !c->name.empty() ? "controller '" + c->name + "'" : std::string("its controller");
}

// Turns the curves of all the controller's clips into one list of distinct bindings, with a map
// from curve to binding for each clip, and then prepares the write order. Everything sized or
// numbered by bindings_ is reset here together, as the old numbers mean nothing afterwards.
void Animator::ResolveBindings() {
    bindings_.clear();
    curveBindings_.clear();
    bindingsResolved_ = true;
    if (!playback_.controller()) return;
    for (const Asset<AnimationClip>& clip : playback_.controller()->UniqueClips()) {
        ClipBinding& entry = curveBindings_[clip.get()];
        entry.settle = SettleTime(*clip);
        std::vector<int>& map = entry.bindings;
        for (const ClipCurve& curve : clip->curves) {
            int index = -1;
            // Clips that animate the same property share one binding. This is what lets a
            // cross-fade or a higher layer blend with the value another clip gave it.
            for (std::size_t i = 0; i < bindings_.size(); ++i) {
                const Binding& b = bindings_[i];
                if (b.path == curve.path && b.property == curve.property &&
                    b.component == curve.component)
                    index = static_cast<int>(i);
            }
            if (index < 0) {
                Binding b;
                b.path = curve.path;
                b.property = curve.property;
                b.component = curve.component;
                // An empty path means the animator's own object; any other is looked up below it.
                GameObject* object =
                    curve.path.empty() ? gameObject() : gameObject()->Find(curve.path);
                // When nothing is found the binding is kept without a target: it reads as 0 and
                // writes nothing. The clip's map thus still has one entry for each curve, which
                // the evaluation loops index by curve number.
                if (object && curve.property == AnimatedProperty::Alpha)
                    b.alphaTarget = FindAlphaTarget(*object, curve.component);
                else if (object)
                    b.transform = object->transform();
                // The rest value is what the property holds now. It stands in for whatever part of
                // the blend the clips do not cover, so it must be read before a pose from these
                // bindings is written.
                b.rest = Read(b);
                index = static_cast<int>(bindings_.size());
                bindings_.push_back(std::move(b));
            }
            // A second curve for the same property in one clip would add up; the first counts.
            if (std::find(map.begin(), map.end(), index) != map.end()) index = -1;
            // An entry of -1 marks a curve to pass over. Two PositionX curves for one path, as the
            // first of a clip, give the map 0, -1.
            map.push_back(index);
        }
        // One remembered segment for each curve. AnimationCurve::Evaluate checks it against the
        // time and updates it, so 0 is a fine start and steady playback rarely needs the search.
        entry.segments.assign(map.size(), 0);
    }
    // Once per controller, not on every activation; missing receivers are reported when their
    // events are raised.
    if (targetsReported_ != playback_.controller().get()) {
        targetsReported_ = playback_.controller().get();
        for (const std::string& problem : TargetProblems(false)) Log::Warning(problem);
    }
    // The properties of one transform are written side by side, so that it is looked up once.
    const std::size_t n = bindings_.size();
    // writeOrder_ lists binding numbers group by group, and writeGroupEnds_ says where each group
    // stops. With bindings A.x, alpha, B.x, A.y the order is 0, 3, 1, 2 and the ends are 2, 3, 4.
    writeOrder_.clear();
    writeGroupEnds_.clear();
    std::vector<char> placed(n, 0);
    for (std::size_t b = 0; b < n; ++b) {
        if (placed[b]) continue;
        placed[b] = 1;
        writeOrder_.push_back(static_cast<int>(b));
        const Binding& first = bindings_[b];
        // An alpha binding has no transform to share, so it forms a group of its own.
        if (first.property != AnimatedProperty::Alpha)
            for (std::size_t c = b + 1; c < n; ++c)
                if (!placed[c] && bindings_[c].property != AnimatedProperty::Alpha &&
                    bindings_[c].transform == first.transform) {
                    placed[c] = 1;
                    writeOrder_.push_back(static_cast<int>(c));
                }
        writeGroupEnds_.push_back(static_cast<std::uint32_t>(writeOrder_.size()));
    }
    fieldWrites_.clear();
    transformWrites_.clear();
    alphaWrites_.clear();
    targets_.clear();
    // Zero marks the field pointers as not looked up: WritePose finds them again when this differs
    // from the current hierarchy epoch.
    targetsEpoch_ = 0;
    // From here on values_, sum_, cover_, seen_ and touched_ are indexed by binding number, so
    // their size must match bindings_.
    values_.assign(n, 0);
    sum_.assign(n, 0);
    cover_.assign(n, 0);
    seen_.assign(n, 0);
    touched_.assign(n, 0);
    // Evaluate raises the stamp before using it, so the first layer gets 1 and the zeros in seen_
    // read as not seen.
    stamp_ = 0;
    inputs_.clear();  // they point into the clip bindings just replaced
    poseValid_ = false;
    settledAt_ = posedAt_ = kNotSettled;
}

// Unlike the report made when bindings are resolved, this includes events without a receiver.
std::vector<std::string> Animator::CheckTargets() const {
    return TargetProblems(true);
}

// Works from the controller field and the object alone, not from bindings_, so it can be called
// before anything is bound. Without a controller or an object the list is empty.
std::vector<std::string> Animator::TargetProblems(bool withEvents) const {
    std::vector<std::string> problems;
    if (!controller || !gameObject()) return problems;
    const GameObject& self = *gameObject();
    for (const Asset<AnimationClip>& clip : controller->UniqueClips()) {
        // Worded only for a problem: every animator checks its targets when it first binds.
        const auto prefix = [&] { return DebugName() + ": clip '" + ClipName(*clip) + "' "; };
        for (const ClipCurve& curve : clip->curves) {
            const auto what = [&] {
                return prefix() + "animates " + AnimationClip::PropertyName(curve.property) +
                       " of '" + (curve.path.empty() ? self.name() : curve.path) + "'";
            };
            const GameObject* object = curve.path.empty() ? &self : self.Find(curve.path);
            if (!object)
                problems.push_back(what() + ", but the object has no descendant '" + curve.path +
                                   "'");
            else if (curve.property == AnimatedProperty::Alpha &&
                     !FindAlphaTarget(*object, curve.component))
                problems.push_back(what() + ", but it has no " +
                                   (curve.component.empty() ? std::string("component")
                                                            : "'" + curve.component + "'") +
                                   " that takes an animated alpha");
        }
        // Events are raised on the animator's own object, not on the descendants its curves reach,
        // so only that object's components are searched.
        for (const AnimationEvent& event : clip->events)
            if (withEvents && !HasReceiver(self, event.operation))
                problems.push_back(prefix() + "raises '" + event.operation + "' at " +
                                   FormatNumber(event.time) +
                                   " s, but no component of the object has that operation");
    }
    return problems;
}

// The handles in the binding are resolved on each call. A target that is missing gives 0, which
// then serves as the rest value of a binding nothing was found for.
float Animator::Read(const Binding& b) const {
    if (b.property == AnimatedProperty::Alpha) {
        Component* holder = b.alphaTarget.get();
        const auto* target = holder ? ComponentCast<AlphaTarget>(holder) : nullptr;
        return target ? target->GetAlpha() : 0.0f;
    }
    const Transform* t = b.transform.get();
    if (!t) return 0;
    switch (b.property) {
        case AnimatedProperty::PositionX:
            return t->localPosition.x;
        case AnimatedProperty::PositionY:
            return t->localPosition.y;
        case AnimatedProperty::PositionZ:
            return t->localPosition.z;
        case AnimatedProperty::ScaleX:
            return t->localScale.x;
        case AnimatedProperty::ScaleY:
            return t->localScale.y;
        case AnimatedProperty::ScaleZ:
            return t->localScale.z;
        case AnimatedProperty::RotationZ:
            return t->localEulerAngles.z;
        // Handled before the switch; the case is listed so that the switch names every property.
        case AnimatedProperty::Alpha:
            break;
    }
    return 0;
}

void Animator::Write(const Binding& b, float value) const {
    if (b.property == AnimatedProperty::Alpha) {
        Component* holder = b.alphaTarget.get();
        // A curve value of 1.08 is stored as 1 and one of -0.05 as 0. Transform properties are
        // written without such limits.
        if (auto* target = holder ? ComponentCast<AlphaTarget>(holder) : nullptr)
            target->SetAlpha(std::clamp(value, 0.0f, 1.0f));  // curves may overshoot
        return;
    }
    if (Transform* t = b.transform.get()) Store(*t, b.property, value);
}

// Describes a property as two member pointers, the vector within the transform and the component
// within the vector. FindTargets can then form an address without a switch, and Store shares the
// same table.
Animator::Field Animator::FieldOf(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::PositionX:
            return {&Transform::localPosition, &Vec3::x};
        case AnimatedProperty::PositionY:
            return {&Transform::localPosition, &Vec3::y};
        case AnimatedProperty::PositionZ:
            return {&Transform::localPosition, &Vec3::z};
        case AnimatedProperty::ScaleX:
            return {&Transform::localScale, &Vec3::x};
        case AnimatedProperty::ScaleY:
            return {&Transform::localScale, &Vec3::y};
        case AnimatedProperty::ScaleZ:
            return {&Transform::localScale, &Vec3::z};
        case AnimatedProperty::RotationZ:
        case AnimatedProperty::Alpha:  // not a transform's; never asked for
            break;
    }
    // RotationZ arrives here by its break, so this is its real answer and not merely a fallback.
    return {&Transform::localEulerAngles, &Vec3::z};
}

void Animator::Store(Transform& t, AnimatedProperty property, float value) {
    const Field field = FieldOf(property);
    // Member access binds tighter than the pointer-to-member operators, which group from the left:
    // this reads as (t.*(field.vector)).*(field.component).
    t.*field.vector.*field.component = value;
}

// ---- the frame ----------------------------------------------------------------------

// The last pose's values to their properties: every frame, as code may have moved an animated
// property since (a store costs no more than a comparison).
inline void Animator::WritePose() {
    // targets_ holds raw addresses inside transforms, good only for the hierarchy epoch they were
    // taken in. This test therefore has to come before the loop that stores through them.
    if (targetsEpoch_ != Transform::hierarchyEpoch()) [[unlikely]]
        FindTargets();
    const float* const values = values_.data();
    for (const Target& target : targets_) *target.at = values[target.binding];
    if (!alphaWrites_.empty()) WriteAlphas();
}

// Turns the field writes into plain addresses, resolving each transform once for its whole group.
// w runs through fieldWrites_ a single time, as group.end counts from the start of the list and
// not of the group.
void Animator::FindTargets() {
    targets_.clear();
    const FieldWrite* w = fieldWrites_.data();
    for (const TransformWrites& group : transformWrites_) {
        const FieldWrite* end = fieldWrites_.data() + group.end;
        if (Transform* t = group.transform.get())
            for (; w != end; ++w)
                targets_.push_back({&(t->*w->field.vector.*w->field.component), w->binding});
        // When the transform is gone the inner loop is not entered, so w has to be moved past the
        // group here. Otherwise the next transform would be given this one's fields.
        w = end;
    }
    targetsEpoch_ = Transform::hierarchyEpoch();
}

void Animator::WriteAlphas() {
    for (const int b : alphaWrites_) Write(bindings_[b], values_[b]);
}

// Kept small, as it is inlined into the system's pass: the rare work is in calls.
inline void Animator::Tick(float deltaTime) {
    // Resolved bindings imply a controller bound: ResolveBindings runs only with one, and
    // binding another (or none) drops them.
    if (controller.get() != playback_.controller().get() || !bindingsResolved_) [[unlikely]] {
        // Without a controller the tick ends here, with no property written.
        if (!EnsureBound()) return;
        if (!bindingsResolved_) ResolveBindings();
    }
    float rate = speed;
    // Negative, infinite and NaN speeds all fail this test. A good speed clears the flag, so a
    // later bad one is reported afresh.
    if (rate >= 0 && rate <= std::numeric_limits<float>::max()) [[likely]]
        speedReported_ = false;
    else
        rate = StandStill(rate);
    const double step = static_cast<double>(deltaTime) * rate;
    // A result of 0 or more is the first layer that needs the full step; a negative one means that
    // holding has already dealt with all layers.
    if (const int first = playback_.HoldLayers(step); first >= 0)
        if (!FullStep(first, step)) return;
    // The inputs gathered would match the last ones when the pose is settled and the
    // playback has only moved held layers' times on since, or when it has not changed at
    // all since the last pose: no full step (the version stays) and a step that moves no
    // held layer's time (a paused game, an animator at speed 0). The usual pose is tried
    // first, straight from here.
    const std::uint64_t version = playback_.poseVersion();
    // A version equal to settledAt_ skips the work however far time has moved, while posedAt_
    // counts only when the step is not positive. In all other cases the short path is tried and,
    // if it declines, the general one.
    if (version != settledAt_ && !(step <= 0 && version == posedAt_) && !ApplySameClip())
        ApplyPose();
    WritePose();
}

// Steps the playback from the given layer on, delivering events as it goes. False tells Tick to
// stop without writing a pose, as the handlers have changed what the pose would be based on.
bool Animator::FullStep(int first, double step) {
    Events sink(*this);
    playback_.UpdateFrom(first, step, sink);
    // An event may have disabled the animator or given it another controller.
    if (!isActiveAndEnabled() || controller.get() != playback_.controller().get()) return false;
    // A handler may have called Rebind, which keeps the controller but drops the bindings. They
    // are needed again before the pose that follows.
    if (!bindingsResolved_) ResolveBindings();
    return true;
}

// Goes by index up to the given count, so entries added beyond it while event handlers run get no
// tick in this pass and a growing vector does not upset the loop. Null entries are passed over.
void Animator::TickAll(const std::vector<Animator*>& animators, std::size_t count,
                       float deltaTime) {
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* animator = animators[i]) animator->Tick(deltaTime);
}

// Gives the rate to use in place of an unplayable speed. speedReported_ limits the error to one
// for each stretch of bad speeds, where a tick would otherwise log it every frame.
float Animator::StandStill(float rate) {
    if (!speedReported_)
        Log::Error(DebugName() + ": speed " + FormatNumber(rate) +
                   " cannot be played; it stands still until the speed is 0 or more");
    speedReported_ = true;
    return 0;
}

// Compares keyTime and not the sample's own time. Once a clip has passed its settle time its key
// time stays put, so later samples compare equal even as time runs on.
bool Animator::PoseInput::operator==(const PoseInput& other) const {
    return layer == other.layer && clip == other.clip && sample.clip == other.sample.clip &&
           Same(layerWeight, other.layerWeight) && Same(sample.weight, other.sample.weight) &&
           Same(keyTime, other.keyTime);
}

// Layers are applied in order, each over the result of those below it by its weight. Inside a
// layer a property that only one side of a cross-fade animates blends with what lies below.
// Properties that no playing clip animates are left alone, so code may move them.
//
// Most frames repeat the last pose (a held end pose, a still clip): the pose is a function of
// the rest values and the samples that reach a binding, so when those match the last pose's
// the values are not worked out again.
void Animator::ApplyPose() {
    if (bindings_.empty()) return;
    // The inputs are gathered over the last ones, noting whether any differs.
    bool changed = !poseValid_;
    // changed asks for new values, sameClips tells whether the write lists can stay, and settled
    // tells whether later times could still alter the pose. A weight that moves sets changed but
    // leaves sameClips true.
    bool sameClips = poseValid_;
    bool settled = true;
    std::size_t at = 0;
    const int layers = playback_.layerCount();
    for (int layer = 0; layer < layers; ++layer) {
        // The bottom layer counts in full whatever weight is set for it, since there is only the
        // rest pose below it.
        const float weight = layer == 0 ? 1.0f : playback_.LayerWeight(layer);
        // A layer without weight adds no input, so its clips do not claim their properties and
        // code may move those meanwhile.
        if (weight <= 0) continue;
        // Two places, for the two sides of a cross-fade.
        AnimatorPlayback::ClipSample samples[2];
        const int count = playback_.Samples(layer, samples);
        for (int s = 0; s < count; ++s) {
            // Mostly the clip of the same place last time: no need to look it up.
            const bool kept = poseValid_ && at < inputs_.size() &&
                              inputs_[at].sample.clip == samples[s].clip;
            ClipBinding* clip = nullptr;
            if (kept) {
                clip = inputs_[at].clip;
            } else {
                const auto found = curveBindings_.find(samples[s].clip);
                if (found == curveBindings_.end()) continue;
                clip = &found->second;
            }
            // With a settle time of 1.2, samples at 1.5 and 1.6 both get the key time 1.2, so the
            // second counts as unchanged.
            const bool past = samples[s].time >= clip->settle;
            settled = settled && past;
            const PoseInput input{layer, weight, clip, samples[s],
                                  past ? clip->settle : samples[s].time};
            if (at == inputs_.size()) {
                inputs_.push_back(input);
                changed = true;
                sameClips = false;
            } else if (!(inputs_[at] == input)) {
                // The write lists depend on which clips take part, not on their weights or times,
                // so a difference in those alone keeps sameClips.
                sameClips = sameClips && kept;
                inputs_[at] = input;
                changed = true;
            }
            ++at;
        }
    }
    // Fewer samples than last time: the leftovers go, and the properties only they reached must
    // leave the write lists.
    if (at != inputs_.size()) {
        inputs_.resize(at);
        changed = true;
        sameClips = false;
    }
    if (changed) {
        Evaluate(sameClips);
        poseValid_ = true;
    }
    posedAt_ = playback_.poseVersion();
    // Settled needs every sample past its clip's settle time. One clip still moving, as in a
    // cross-fade from a looping one, keeps the pose from being taken as final.
    settledAt_ = settled ? posedAt_ : kNotSettled;
}

// The usual pose: a single layer showing the one clip it showed last time, so that the write
// lists stand. The same inputs and the same arithmetic as the general gathering and Evaluate,
// without their bookkeeping for layers and cross-fades; false, having changed nothing, for
// any other pose (and before any pose was worked out, so also without bindings).
bool Animator::ApplySameClip() {
    AnimatorPlayback::ClipSample samples[2];
    // The order of the tests matters: poseValid_ vouches for the pointers in inputs_, and the size
    // for the element read at the end.
    if (!poseValid_ || inputs_.size() != 1 || playback_.layerCount() != 1 ||
        playback_.Samples(0, samples) != 1 || inputs_[0].sample.clip != samples[0].clip)
        return false;
    const AnimatorPlayback::ClipSample& sample = samples[0];
    PoseInput& last = inputs_[0];
    ClipBinding& clip = *last.clip;
    const bool settled = sample.time >= clip.settle;
    const float keyTime = settled ? clip.settle : sample.time;
    // The layer (the only one), its weight (the first layer's, 1) and the clip are those of
    // the last input, so only the sample's weight and time can differ.
    if (!Same(last.sample.weight, sample.weight) || !Same(last.keyTime, keyTime)) {
        last.sample = sample;
        last.keyTime = keyTime;
        // Only the bindings of this clip are written, so only theirs are worked out; each
        // starts from its rest value, as in Evaluate.
        float* const values = values_.data();
        const int* const map = clip.bindings.data();
        std::uint32_t* const segments = clip.segments.data();
        const ClipCurve* const curves = sample.clip->curves.data();
        const std::size_t curveCount = sample.clip->curves.size();
        for (std::size_t c = 0; c < curveCount; ++c) {
            const int b = map[c];
            if (b < 0) continue;
            const float rest = bindings_[b].rest;
            // The steps mirror Evaluate's so that both paths round alike. With rest 2, curve value
            // 10 and sample weight 0.25, sum is 2.5 and cover 0.25, so the layer value is 2.5 +
            // 0.75 * 2 = 4.
            float sum = 0;
            float cover = 0;
            sum += sample.weight * curves[c].curve.Evaluate(sample.time, segments[c]);
            cover += sample.weight;
            const float layerValue = sum + (1 - cover) * rest;
            values[b] = rest + (layerValue - rest) * last.layerWeight;
        }
    }
    posedAt_ = playback_.poseVersion();
    settledAt_ = settled ? posedAt_ : kNotSettled;
    return true;
}

// Works out values_ from inputs_ and the rest values alone, so nothing carries over from the
// previous pose. The inputs must be grouped by layer from the bottom up, which is how ApplyPose
// gathers them.
void Animator::Evaluate(bool sameClips) {
    // Through plain pointers: the compiler cannot tell that the stores into values_ leave
    // the vectors themselves alone, and would load them again after each.
    float* const values = values_.data();
    const std::size_t n = bindings_.size();
    // All bindings start at rest, including those no input reaches; the write lists keep the
    // latter from being written.
    for (std::size_t b = 0; b < n; ++b) values[b] = bindings_[b].rest;
    const std::size_t inputCount = inputs_.size();
    for (std::size_t i = 0; i < inputCount;) {
        const int layer = inputs_[i].layer;
        const float weight = inputs_[i].layerWeight;
        // Looking one input ahead is enough to find a layer with a single clip, because the inputs
        // of a layer lie side by side.
        if (i + 1 == inputCount || inputs_[i + 1].layer != layer) {
            // One clip in the layer (the usual case): its bindings are each there once, so
            // each is blended as it comes, with the same arithmetic as below.
            const AnimatorPlayback::ClipSample sample = inputs_[i].sample;
            const int* const map = inputs_[i].clip->bindings.data();
            std::uint32_t* const segments = inputs_[i].clip->segments.data();
            const ClipCurve* const curves = sample.clip->curves.data();
            const std::size_t curveCount = sample.clip->curves.size();
            for (std::size_t c = 0; c < curveCount; ++c) {
                const int b = map[c];
                if (b < 0) continue;
                float sum = 0;
                float cover = 0;
                sum += sample.weight * curves[c].curve.Evaluate(sample.time, segments[c]);
                cover += sample.weight;
                const float layerValue = sum + (1 - cover) * values[b];
                // Moves from the value below towards the layer's own by the layer's weight: 4
                // below, 10 in the layer and weight 0.5 give 7.
                values[b] += (layerValue - values[b]) * weight;
            }
            ++i;
            continue;
        }
        // A new stamp marks all of seen_ as old without clearing it. When the counter wraps to 0,
        // marks from long ago could match again, so the array is cleared and counting restarts at
        // 1.
        if (++stamp_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0);
            stamp_ = 1;
        }
        layerTouched_.clear();
        for (; i < inputCount && inputs_[i].layer == layer; ++i) {
            const AnimatorPlayback::ClipSample& sample = inputs_[i].sample;
            const std::vector<int>& map = inputs_[i].clip->bindings;
            std::vector<std::uint32_t>& segments = inputs_[i].clip->segments;
            const std::vector<ClipCurve>& curves = sample.clip->curves;
            for (std::size_t c = 0; c < curves.size(); ++c) {
                const int b = map[c];
                if (b < 0) continue;
                // The first clip of the layer to reach a binding clears its sums and lists it; a
                // second one only adds to them, so each binding is blended once.
                if (seen_[b] != stamp_) {
                    seen_[b] = stamp_;
                    sum_[b] = 0;
                    cover_[b] = 0;
                    layerTouched_.push_back(b);
                }
                // Clips at weights 0.7 and 0.3 with values 10 and 20 give sum 13 and cover 1,
                // hiding what lies below. If only the first has the property, sum is 7 and cover
                // 0.7, and a value of 2 below makes it 7 + 0.3 * 2 = 7.6.
                sum_[b] += sample.weight * curves[c].curve.Evaluate(sample.time, segments[c]);
                cover_[b] += sample.weight;
            }
        }
        // Blended only once all clips of the layer are summed. Doing it clip by clip would take
        // the first clip's result for the layer below.
        for (int b : layerTouched_) {
            const float layerValue = sum_[b] + (1 - cover_[b]) * values[b];
            values[b] += (layerValue - values[b]) * weight;
        }
    }
    if (!sameClips) ListWrites();
}

// The write lists from the bindings the clips of inputs_ reach.
void Animator::ListWrites() {
    // touched_ marks the bindings the present clips reach. Going through writeOrder_ afterwards,
    // rather than through the clips, lists each binding once and keeps the fields of one transform
    // together.
    std::fill(touched_.begin(), touched_.end(), 0);
    for (const PoseInput& input : inputs_)
        for (const int b : input.clip->bindings)
            if (b >= 0) touched_[b] = 1;
    fieldWrites_.clear();
    transformWrites_.clear();
    alphaWrites_.clear();
    // Not reset between groups, since the ends in writeGroupEnds_ are positions in the whole of
    // writeOrder_.
    std::size_t i = 0;
    for (const std::uint32_t end : writeGroupEnds_) {
        const std::size_t groupStart = fieldWrites_.size();
        for (; i < end; ++i) {
            const int b = writeOrder_[i];
            if (!touched_[b]) continue;
            const AnimatedProperty property = bindings_[b].property;
            if (property == AnimatedProperty::Alpha)
                alphaWrites_.push_back(b);
            else
                fieldWrites_.push_back({b, FieldOf(property)});
        }
        // A group with no field in use, such as an alpha's, gets no entry. For the others the
        // first field's transform speaks for all, as the group was formed by equal transforms.
        if (fieldWrites_.size() != groupStart)
            transformWrites_.push_back({bindings_[fieldWrites_[groupStart].binding].transform,
                                        static_cast<std::uint32_t>(fieldWrites_.size())});
    }
    // The lists have changed, so the addresses in targets_ belong to the old ones and must be
    // found again before the next write.
    targetsEpoch_ = 0;
}

bool Animator::Deliver(const AnimationClip& clip, const AnimationEvent& event) {
    // Copies: the handlers may replace the controller that owns the event.
    const std::string operation = event.operation;
    const OpArg argument = event.argument;
    // The receivers are gathered as ids before any is called, because a handler may add or destroy
    // components and so disturb the list being walked.
    std::vector<ObjectId> receivers;
    for (const auto& c : gameObject()->components())
        if (c->type().FindOperation(operation)) receivers.push_back(c->id());
    // Reported before any handler runs, while the clip and its name can still be relied on.
    if (receivers.empty()) {
        Log::Error("Animation event '" + operation + "' of clip '" + ClipName(clip) + "' on '" +
                   gameObject()->Path() +
                   "' has no receiver: no component of the object has an operation of that name");
    }
    // Each id is resolved just before its call, so a receiver that an earlier handler destroyed is
    // passed over.
    for (ObjectId id : receivers)
        if (auto* c = static_cast<Component*>(Object::Resolve(id)))
            c->CallOperation(operation, argument);
    return isActiveAndEnabled() && controller.get() == playback_.controller().get();
}

// ---- lifecycle ----------------------------------------------------------------------

void Animator::OnEnable() {
    // Registers only when not yet in a system. The playback then starts over on every enable, and
    // the bindings are left for the tick to resolve, so the rest values are those the properties
    // have by then.
    if (!system_) AnimatorSystem::Of(gameObject()->world()).Register(*this);
    EnsureBound();
    playback_.Reset();
    bindingsResolved_ = false;
}

void Animator::OnDisable() {
    if (system_) system_->Unregister(*this);
}

void Animator::OnDestroy() {
    if (system_) system_->Unregister(*this);
}

// The system ticks animators through plain pointers, so one that is still registered has to leave
// before its memory goes.
Animator::~Animator() {
    if (system_) system_->Unregister(*this);
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Name("Animator");
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    // The cast picks the overload that takes a name; there is also one taking a hash, and the bare
    // member name would be ambiguous.
    t.Operation("SetTrigger",
                static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger));
    t.Operation("ResetTrigger",
                static_cast<void (Animator::*)(const std::string&)>(&Animator::ResetTrigger));
    t.Operation("Rebind", &Animator::Rebind);
}

// ---- parameters ---------------------------------------------------------------------

void Animator::Report(SetResult result, const char* call, std::int32_t hash, std::string_view name,
                      const char* wanted) {
    // A successful set is traced and not logged, and the text is built only when the channel has a
    // sink.
    if (result == SetResult::Ok) {
        if (TraceSink* trace = Trace::To(TraceChannel::Anim)) [[unlikely]]
            TraceSet(*trace, call, hash, name);
        return;
    }
    const AnimatorParameter* p = playback_.FindParameter(hash);
    // Shows the name the caller used if there is one, then the name the controller knows for the
    // hash, then the bare number.
    const std::string label = !name.empty() ? "'" + std::string(name) + "'"
                              : p           ? "'" + p->name + "'"
                                            : "with hash " + std::to_string(hash);
    // Tested first, since without a controller no parameter is found either and the message would
    // blame the wrong thing. The !p in the next test also guards the last branch, which reads the
    // parameter's type.
    if (!playback_.controller())
        Log::Warning(DebugName() + " has no controller; " + call + " of parameter " + label +
                     " is ignored");
    else if (result == SetResult::NoParameter || !p)
        Log::Warning(DebugName() + ": " + ControllerLabel() + " has no parameter " + label + " (" +
                     call + ")");
    else
        Log::Warning(DebugName() + ": parameter " + label + " is a " + ParameterTypeName(p->type) +
                     ", not a " + wanted + " (" + call + ")");
}

// "anim trigger Level1/Popup Start", "anim bool Level1/Frog Jump=true"
void Animator::TraceSet(TraceSink& sink, std::string_view call, std::int32_t hash,
                        std::string_view name) {
    const AnimatorParameter* p = playback_.FindParameter(hash);
    // A call by hash brings no name, so the controller's own is looked up, with a question mark if
    // there is none.
    const std::string parameter(!name.empty() ? name : p ? std::string_view(p->name) : "?");
    const std::string object = gameObject()->Path();
    if (call == "SetTrigger" || call == "ResetTrigger") {
        TraceText(call == "SetTrigger" ? "trigger" : "reset").Value(object).Value(parameter)
            .SendTo(sink, TraceChannel::Anim);
    } else if (call == "SetBool") {
        // The value is read back from the playback, so the trace shows what was stored rather than
        // what was passed in.
        TraceText("bool").Value(object).Bool(parameter, playback_.GetBool(hash))
            .SendTo(sink, TraceChannel::Anim);
    } else if (call == "SetInteger") {
        TraceText("int").Value(object).Int(parameter, playback_.GetInteger(hash))
            .SendTo(sink, TraceChannel::Anim);
    } else {
        TraceText("float").Value(object).Float(parameter, playback_.GetFloat(hash))
            .SendTo(sink, TraceChannel::Anim);
    }
}

// "anim enter Level1/Popup Show", with "layer=1" past the first layer.
void Animator::TraceEntered(int layer, const std::string& state) {
    // Asked for first, so that the object's path is not put together when nobody listens.
    TraceSink* sink = Trace::To(TraceChannel::Anim);
    if (!sink) return;
    TraceText text("enter");
    text.Value(gameObject()->Path()).Value(state);
    if (layer > 0) text.Int("layer", layer);
    text.SendTo(*sink, TraceChannel::Anim);
}

// The shared gate of the getters: binds, then checks that the parameter exists, warning if not. It
// does not compare types, so the empty wanted text goes unused.
bool Animator::Readable(const char* call, std::int32_t hash, std::string_view name) {
    EnsureBound();
    if (playback_.FindParameter(hash)) return true;
    Report(SetResult::NoParameter, call, hash, name, "");
    return false;
}

// Binding comes first here and in the other setters: a controller assigned a moment ago must be in
// the playback already, or the value would go to the old one.
void Animator::SetTrigger(const std::string& name) {
    EnsureBound();
    const std::int32_t hash = StringToHash(name);
    Report(playback_.SetTrigger(hash, true), "SetTrigger", hash, name, "trigger");
}
// The same without the hashing; with no name to pass on, Report falls back to the controller's
// name for the parameter.
void Animator::SetTrigger(std::int32_t hash) {
    EnsureBound();
    Report(playback_.SetTrigger(hash, true), "SetTrigger", hash, {}, "trigger");
}
// Setting and resetting are one playback call with opposite flags; the call name passed on is what
// tells them apart in messages and traces.
void Animator::ResetTrigger(const std::string& name) {
    EnsureBound();
    const std::int32_t hash = StringToHash(name);
    Report(playback_.SetTrigger(hash, false), "ResetTrigger", hash, name, "trigger");
}
void Animator::ResetTrigger(std::int32_t hash) {
    EnsureBound();
    Report(playback_.SetTrigger(hash, false), "ResetTrigger", hash, {}, "trigger");
}
void Animator::SetBool(const std::string& name, bool value) {
    EnsureBound();
    const std::int32_t hash = StringToHash(name);
    Report(playback_.SetBool(hash, value), "SetBool", hash, name, "bool");
}
void Animator::SetBool(std::int32_t hash, bool value) {
    EnsureBound();
    Report(playback_.SetBool(hash, value), "SetBool", hash, {}, "bool");
}
bool Animator::GetBool(const std::string& name) {
    const std::int32_t hash = StringToHash(name);
    // Readable must run first, as it does the binding. When it fails the playback is not asked and
    // the result is false.
    return Readable("GetBool", hash, name) && playback_.GetBool(hash);
}
bool Animator::GetBool(std::int32_t hash) {
    return Readable("GetBool", hash, {}) && playback_.GetBool(hash);
}
void Animator::SetFloat(const std::string& name, float value) {
    EnsureBound();
    const std::int32_t hash = StringToHash(name);
    Report(playback_.SetFloat(hash, value), "SetFloat", hash, name, "float");
}
void Animator::SetFloat(std::int32_t hash, float value) {
    EnsureBound();
    Report(playback_.SetFloat(hash, value), "SetFloat", hash, {}, "float");
}
float Animator::GetFloat(const std::string& name) {
    const std::int32_t hash = StringToHash(name);
    // A parameter that cannot be found reads as 0, after the warning from Readable.
    return Readable("GetFloat", hash, name) ? playback_.GetFloat(hash) : 0.0f;
}
float Animator::GetFloat(std::int32_t hash) {
    return Readable("GetFloat", hash, {}) ? playback_.GetFloat(hash) : 0.0f;
}
void Animator::SetInteger(const std::string& name, std::int32_t value) {
    EnsureBound();
    const std::int32_t hash = StringToHash(name);
    Report(playback_.SetInteger(hash, value), "SetInteger", hash, name, "int");
}
void Animator::SetInteger(std::int32_t hash, std::int32_t value) {
    EnsureBound();
    Report(playback_.SetInteger(hash, value), "SetInteger", hash, {}, "int");
}
std::int32_t Animator::GetInteger(const std::string& name) {
    const std::int32_t hash = StringToHash(name);
    return Readable("GetInteger", hash, name) ? playback_.GetInteger(hash) : 0;
}
std::int32_t Animator::GetInteger(std::int32_t hash) {
    return Readable("GetInteger", hash, {}) ? playback_.GetInteger(hash) : 0;
}

// ---- states and layers --------------------------------------------------------------

bool Animator::CheckLayer(int layer, const char* call) {
    if (!EnsureBound()) {
        Log::Warning(DebugName() + " has no controller; " + call + " is ignored");
        return false;
    }
    if (layer >= 0 && layer < playback_.layerCount()) return true;
    Log::Warning(DebugName() + ": " + ControllerLabel() + " has no layer " + std::to_string(layer) +
                 " (it has " + std::to_string(playback_.layerCount()) + "; " + call + ")");
    return false;
}

void Animator::PlayImpl(std::int32_t hash, std::string_view name, int layer, float normalizedTime) {
    // Layer -1 names no particular layer and is passed on to the playback, so it skips the range
    // check. The binding test below is then the one that catches a missing controller.
    if (layer != -1 && !CheckLayer(layer, "Play")) return;
    if (!EnsureBound()) {
        Log::Warning(DebugName() + " has no controller; Play is ignored");
        return;
    }
    if (playback_.Play(hash, layer, normalizedTime)) return;
    const std::string label =
        name.empty() ? "with hash " + std::to_string(hash) : "'" + std::string(name) + "'";
    // Only a call for a particular layer mentions it; with -1 the message speaks of the controller
    // as a whole.
    Log::Warning(DebugName() + ": " + ControllerLabel() + " has no state " + label +
                 (layer == -1 ? std::string() : " in layer " + std::to_string(layer)) + " (Play)");
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    PlayImpl(StringToHash(stateName), stateName, layer, normalizedTime);
}

void Animator::Play(std::int32_t stateHash, int layer, float normalizedTime) {
    PlayImpl(stateHash, {}, layer, normalizedTime);
}

// Not const, because it may have to bind a newly assigned controller before its layers can be
// counted.
int Animator::layerCount() {
    EnsureBound();
    return playback_.layerCount();
}

int Animator::GetLayerIndex(const std::string& layerName) {
    EnsureBound();
    return playback_.LayerIndex(layerName);
}

float Animator::GetLayerWeight(int layer) {
    if (!CheckLayer(layer, "GetLayerWeight")) return 0;
    return playback_.LayerWeight(layer);
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!CheckLayer(layer, "SetLayerWeight")) return;
    // A NaN weight would pass the weight <= 0 test in ApplyPose and turn every property of the
    // layer into NaN, so it is refused here and the old weight stays.
    if (std::isnan(weight)) {
        Log::Warning(DebugName() + ": a layer weight must be a number (SetLayerWeight " +
                     std::to_string(layer) + ")");
        return;
    }
    playback_.SetLayerWeight(layer, weight);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    // A layer that does not exist gives a default state info after the warning, so callers need no
    // check of their own to read the result.
    if (!CheckLayer(layer, "GetCurrentAnimatorStateInfo")) return {};
    return playback_.CurrentStateInfo(layer);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
    if (!CheckLayer(layer, "GetNextAnimatorStateInfo")) return {};
    return playback_.NextStateInfo(layer);
}

bool Animator::IsInTransition(int layer) {
    if (!CheckLayer(layer, "IsInTransition")) return false;
    return playback_.IsInTransition(layer);
}

std::string Animator::CurrentStateName(int layer) {
    EnsureBound();
    return playback_.CurrentStateName(layer);
}

// Being const it cannot bind, so it asks the assigned controller directly, even before the
// playback has taken that one up.
std::vector<Asset<AnimationClip>> Animator::clips() const {
    return controller ? controller->Clips() : std::vector<Asset<AnimationClip>>{};
}

}  // namespace engine
