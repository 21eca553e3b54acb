/*
 * Binding compiles a controller's names into indices, and updates then move time forward and take
 * transitions. HoldLayers runs first; the index it returns, unless -1, goes to UpdateFrom, which
 * steps that layer and the later ones that cannot be held. StepLayer moves a layer from one
 * stopping point to the next and looks for ready transitions at each, while RaiseEvents hands the
 * sink the events on the way. The sink may call back into Play, Reset or Bind, so resets_, changes
 * and the Flow results tell callers when their positions and references are stale. A bump of
 * parameterChanges_ ends the hold on a layer.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimDetail.h"
#include "engine/core/Log.h"
#include "engine/core/Portability.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {

// A backstop against content whose transitions chain without end: no layer takes more steps
// than this in one update.
constexpr int kMaxStepsPerUpdate = 256;

// CurrentStateName returns a reference, so its "no state" answer needs a string that outlives the
// call.
const std::string kNoState;

}  // namespace

// Compares hashes, not text, so two names with the same hash cannot be told apart here.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    return anim_detail::HashName(name) == shortNameHash;
}

// ---- binding ------------------------------------------------------------------------

void AnimatorPlayback::Bind(Asset<AnimatorController> controller, const std::string& owner) {
    // Everything compiled from the previous controller is dropped first. With a null controller no
    // layers remain, but Reset still runs, so resets_ changes and an update in progress notices.
    controller_ = std::move(controller);
    layers_.clear();
    parameterDefs_.clear();
    parameterHashes_.clear();
    if (controller_) {
        // Problems are logged but do not stop the binding; the code below replaces bad numbers and
        // disables broken transitions.
        for (const std::string& problem : controller_->Validate())
            Log::Error(owner + ": " + problem);
        // The hashes must be complete before the layers are compiled, because Compile looks up
        // condition parameters through them.
        parameterDefs_ = controller_->parameters;
        for (const AnimatorParameter& p : parameterDefs_)
            parameterHashes_.push_back(anim_detail::HashName(p.name));
        for (const AnimatorLayer& source : controller_->layers) {
            Layer layer;
            layer.name = source.name;
            layer.defaultWeight = std::isfinite(source.defaultWeight)
                                      ? std::clamp(source.defaultWeight, 0.0f, 1.0f)
                                      : 0.0f;
            for (const AnimatorState& s : source.states) {
                State state;
                state.name = s.name;
                state.nameHash = anim_detail::HashName(s.name);
                state.clip = s.clip;
                // A missing clip, or one whose length is zero, negative or not finite, gives a
                // duration of 1 s. The duration is therefore above zero, which the division in
                // Info and the loop wrapping rely on.
                const bool hasLength =
                    s.clip && std::isfinite(s.clip->length) && s.clip->length > 0;
                state.duration = hasLength ? s.clip->length : 1.0;
                // A zero, negative or non-finite speed becomes 0: the state then stands still,
                // though its transitions are still checked.
                state.speed = std::isfinite(s.speed) && s.speed > 0 ? s.speed : 0.0;
                state.loop = s.clip && s.clip->loop;
                if (s.clip) {
                    // Events outside the clip's range are left out. The stored pointers refer to
                    // the clip's own events, so that list must not change while the state is
                    // bound.
                    for (const AnimationEvent& e : s.clip->events)
                        if (std::isfinite(e.time) && e.time >= 0 && e.time <= state.duration)
                            state.events.push_back(&e);
                    // RaiseEvents and NextStop stop at the first event past their range, so they
                    // need this order. The stable sort keeps events with equal times in the clip's
                    // order.
                    std::stable_sort(state.events.begin(), state.events.end(),
                                     [](auto* a, auto* b) { return a->time < b->time; });
                }
                for (const AnimatorTransition& t : s.transitions)
                    state.transitions.push_back(Compile(source, t));
                // States are pushed in source order, so the indices that Compile takes from the
                // source layer also fit layer.states.
                layer.states.push_back(std::move(state));
            }
            for (const AnimatorTransition& t : source.anyStateTransitions) {
                Transition compiled = Compile(source, t);
                compiled.hasExitTime = false;  // reported by Validate; the state is not its own
                layer.anyState.push_back(std::move(compiled));
            }
            if (!layer.states.empty()) {
                // State 0 stands in when the default name is empty or matches nothing; a layer
                // without states keeps -1 and is passed over by updates.
                layer.defaultState = 0;
                for (std::size_t i = 0; i < layer.states.size(); ++i)
                    if (!source.defaultState.empty() &&
                        source.states[i].name == source.defaultState)
                        layer.defaultState = static_cast<int>(i);
            }
            layers_.push_back(std::move(layer));
        }
    }
    // layerCount() is the size of play_, and it bounds accesses to layers_ too, so both must have
    // the same length before Reset walks them.
    play_.assign(layers_.size(), LayerPlay{});
    Reset();
}

// Turns names into indices. An unknown target state, an unknown parameter or a non-finite
// threshold leaves target at -1, which ReadyTransition skips. It has to test that before the
// conditions, since such a condition can carry parameter index -1.
AnimatorPlayback::Transition AnimatorPlayback::Compile(const AnimatorLayer& layer,
                                                       const AnimatorTransition& t) const {
    Transition out;
    for (std::size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == t.to) out.target = static_cast<int>(i);
    for (const AnimatorCondition& c : t.conditions) {
        const int parameter = ParameterIndex(anim_detail::HashName(c.parameter));
        if (parameter < 0 || !std::isfinite(c.threshold)) out.target = -1;  // never taken
        out.conditions.push_back({parameter, c.mode, c.threshold});
    }
    out.hasExitTime = t.hasExitTime;
    out.exitTime = std::isfinite(t.exitTime) ? std::max(0.0f, t.exitTime) : 1.0;
    out.duration = std::isfinite(t.duration) ? std::max(0.0f, t.duration) : 0.0;
    out.offset = std::isfinite(t.offset) ? std::clamp(t.offset, 0.0f, 1.0f) : 0.0;
    out.canTransitionToSelf = t.canTransitionToSelf;
    return out;
}

// Rebuilds the values and layer positions from what Bind stored, without compiling again. It
// raises no events itself: entryPending leaves the entry events of the default state to the next
// StepLayer.
void AnimatorPlayback::Reset() {
    values_.clear();
    for (const AnimatorParameter& p : parameterDefs_) {
        Value v;
        v.type = p.type;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        values_.push_back(v);
    }
    for (std::size_t i = 0; i < play_.size(); ++i) {
        // The change count is carried over and raised rather than restarted at 0, so that it
        // cannot fall back to a number that a running RaiseEvents has remembered.
        const std::uint64_t changes = play_[i].changes;
        LayerPlay& play = play_[i] = LayerPlay{};
        play.changes = changes + 1;
        play.current.state = layers_[i].defaultState;
        play.entryPending = play.current.state >= 0;
        play.weight = i == 0 ? 1.0f : layers_[i].defaultWeight;
    }
    ++parameterChanges_;
    ++poseVersion_;
    ++resets_;
}

// ---- the update ---------------------------------------------------------------------

// The layers from `first` on, the first of them with the full step.
void AnimatorPlayback::UpdateFrom(int first, double deltaTime, EventSink& sink) {
    // Keeps the old controller referenced until the update returns, even if an event binds another
    // one.
    const Asset<AnimatorController> keep = controller_;  // events may replace it
    const std::uint64_t resets = resets_;
    for (int i = first; i < layerCount(); ++i) {
        // Layer `first` has already failed Hold in HoldLayers, so it goes straight to the full
        // step. Later layers are tried here, after the earlier ones ran, so a parameter set by an
        // earlier layer's event ends their hold in this same update.
        if (i > first && Hold(play_[i], deltaTime)) continue;
        play_[i].heldParameters = LayerPlay::kNotHeld;
        ++poseVersion_;
        const Flow flow = StepLayer(i, deltaTime, sink);
        // After a reset or a new binding the loop must not go on: the layers are already at their
        // new start and would be moved by a step meant for the old ones. LayerChanged ends just
        // the one layer's step, and the next layer still runs.
        if (flow == Flow::Stop || resets_ != resets) return;
        if (flow == Flow::Continue) NoteHeld(i);
    }
}

void AnimatorPlayback::NoteHeld(int li) {
    LayerPlay& play = play_[li];
    // During a fade, or with entry events outstanding, more happens than time moving on, so the
    // layer stays on the full step.
    if (play.current.state < 0 || play.inTransition || play.entryPending) return;
    const State& state = layers_[li].states[play.current.state];
    if (state.loop && play.current.local >= state.duration) return;  // a loop is to begin
    if (ReadyTransition(li, {})) return;
    play.heldParameters = parameterChanges_;
    // With no limit from a time step, this is the next event, exit time or loop end. A looping 2 s
    // state at 0.3 with an event at 0.5 is held until 0.5; a non-looping state with nothing ahead
    // gets infinity and waits for a parameter change.
    play.heldUntil = NextStop(state, play.current, std::numeric_limits<double>::infinity());
    play.heldSpeed = state.speed;
}

// One layer: take the transitions that are ready, then advance the state to the next point
// where something can happen (an event, an exit time, the end of a loop, the end of the
// step) and look again. Nothing below keeps a reference across a raised event: events may
// play states, reset the animator or bind another controller.
AnimatorPlayback::Flow AnimatorPlayback::StepLayer(int li, double deltaTime, EventSink& sink) {
    if (play_[li].current.state < 0) return Flow::Continue;
    if (play_[li].entryPending) {
        // Cleared before the events are raised, because an event that calls Play sets it again for
        // the state it enters.
        play_[li].entryPending = false;
        if (Trace::To(TraceChannel::Anim)) [[unlikely]]
            sink.OnStateEntered(li, layers_[li].states[play_[li].current.state].name);
        const double at = play_[li].current.local;
        // An empty range that includes its start raises just the events lying exactly at the entry
        // time.
        const Flow flow = RaiseEvents(li, false, at, at, true, sink);
        if (flow != Flow::Continue) return flow;
    }
    double remaining = deltaTime;
    std::vector<const Transition*> taken;  // at the current instant, so that none repeats
    for (int steps = 0; steps < kMaxStepsPerUpdate; ++steps) {
        LayerPlay& play = play_[li];
        if (play.inTransition) {
            // The fade takes no more than it needs. With a 0.25 s fade at 0.2 and 0.1 s remaining,
            // the step is 0.05 and the other 0.05 goes to the target state once the fade is over.
            const double step = std::min(remaining, play.duration - play.elapsed);
            if (step > 0) {
                const double fromSpeed = layers_[li].states[play.current.state].speed;
                const double toSpeed = layers_[li].states[play.next.state].speed;
                Flow flow = AdvanceFreely(li, false, step * fromSpeed, sink);
                if (flow == Flow::Continue) flow = AdvanceFreely(li, true, step * toSpeed, sink);
                if (flow != Flow::Continue) return flow;
                remaining -= step;
                play_[li].elapsed += step;
            }
            LayerPlay& after = play_[li];
            if (after.elapsed < after.duration) return Flow::Continue;
            // The target state becomes the current one with the time it gathered during the fade.
            // Its own transitions are looked at from the next pass on.
            after.current = after.next;
            after.next = Position{};
            after.inTransition = false;
            taken.clear();
            continue;
        }
        // Checked before the remaining time, so a transition that becomes ready exactly at the end
        // of the step is taken in this update. With unconditional transitions from A to B and
        // back, each is taken once, then neither is fresh and time has to move before they can
        // repeat.
        if (const Transition* t = ReadyTransition(li, taken)) {
            taken.push_back(t);
            const Flow flow = Take(li, *t, sink);
            if (flow != Flow::Continue) return flow;
            continue;
        }
        const State& state = layers_[li].states[play.current.state];
        Position& at = play.current;
        // The wrap comes after the transition check, so an exit time at the loop's end is seen
        // while local still equals the duration. `taken` is kept, because the end of one loop and
        // the start of the next are the same instant.
        if (state.loop && at.local >= state.duration) {  // the next loop begins
            ++at.loop;
            at.local = 0;
            const Flow flow = RaiseEvents(li, false, 0, 0, true, sink);
            if (flow != Flow::Continue) return flow;
            continue;
        }
        if (remaining <= 0 || state.speed <= 0) return Flow::Continue;
        const double target = at.local + remaining * state.speed;
        const double stop = NextStop(state, at, target);
        if (!(stop > at.local)) return Flow::Continue;  // too little left to move
        const double from = at.local;
        // Converts the distance moved back into update time. At 0.3 with speed 2 and 0.2 s
        // remaining the target is 0.7; an event at 0.5 stops it there, leaving 0.2 - 0.2 / 2 = 0.1
        // s. Reaching the target sets exactly 0, so rounding leaves no sliver.
        remaining = stop >= target ? 0.0 : std::max(0.0, remaining - (stop - from) / state.speed);
        at.local = stop;
        taken.clear();
        // The start is excluded because events there were raised on arrival; including it would
        // raise them twice.
        const Flow flow = RaiseEvents(li, false, from, stop, false, sink);
        if (flow != Flow::Continue) return flow;
    }
    // The step limit was reached; whatever time remains is dropped, not carried into the next
    // update.
    return Flow::Continue;
}

// Moves a state on by `amount` seconds of its own time, raising its events and looping; used
// for both sides of a cross-fade, where no transitions are looked at.
AnimatorPlayback::Flow AnimatorPlayback::AdvanceFreely(int li, bool next, double amount,
                                                       EventSink& sink) {
    // Each pass covers a stretch up to the loop's end at most. In a looping 1 s state at 0.75, an
    // amount of 0.5 goes to 1.0, wraps to 0 and raises the events there, then goes on to 0.25.
    // Unlike StepLayer it does not stop at single events, as RaiseEvents handles several in one
    // stretch.
    for (int steps = 0; steps < kMaxStepsPerUpdate; ++steps) {
        Position& at = next ? play_[li].next : play_[li].current;
        const State& state = layers_[li].states[at.state];
        if (state.loop && at.local >= state.duration) {
            ++at.loop;
            at.local = 0;
            const Flow flow = RaiseEvents(li, next, 0, 0, true, sink);
            if (flow != Flow::Continue) return flow;
            continue;
        }
        if (amount <= 0) return Flow::Continue;
        double stop = at.local + amount;
        // A state that does not loop is not cut off here: its time runs on past the duration, and
        // Samples limits the clip time.
        if (state.loop && stop > state.duration) stop = state.duration;
        if (!(stop > at.local)) return Flow::Continue;
        const double from = at.local;
        amount = stop == from + amount ? 0.0 : amount - (stop - from);
        at.local = stop;
        const Flow flow = RaiseEvents(li, next, from, stop, false, sink);
        if (flow != Flow::Continue) return flow;
    }
    return Flow::Continue;
}

// Raises the events after `from` up to and including `to`, plus those at `from` when includeFrom
// is set. Stop ends the whole update; LayerChanged means that Play moved this layer while an event
// was being handled.
AnimatorPlayback::Flow AnimatorPlayback::RaiseEvents(int li, bool next, double from, double to,
                                                     bool includeFrom, EventSink& sink) {
    if (li > 0 && play_[li].weight <= 0) return Flow::Continue;  // silent layers raise nothing
    const int stateIndex = next ? play_[li].next.state : play_[li].current.state;
    const State& state = layers_[li].states[stateIndex];
    const std::uint64_t resets = resets_;
    const std::uint64_t changes = play_[li].changes;
    for (const AnimationEvent* e : state.events) {
        const double time = e->time;
        if (time > to) break;
        if (time < from || (time == from && !includeFrom)) continue;
        const bool goOn = sink.OnAnimationEvent(*state.clip, *e);
        // resets_ must be tested before play_[li] is read: an event that bound another controller
        // may have left fewer layers, and `state` no longer refers to anything valid.
        if (!goOn || resets_ != resets) return Flow::Stop;
        if (play_[li].changes != changes) return Flow::LayerChanged;
    }
    return Flow::Continue;
}

// Enters the target at once, or as the `next` side of a fade while the old state plays on. Entry
// events are raised here immediately, not through entryPending.
AnimatorPlayback::Flow AnimatorPlayback::Take(int li, const Transition& t, EventSink& sink) {
    for (const Condition& c : t.conditions)
        if (values_[c.parameter].type == AnimatorParameterType::Trigger && values_[c.parameter].b) {
            // Values are shared by the layers, so a layer stepped later in this update no longer
            // sees the trigger. The count is raised so that held layers look at their transitions
            // again.
            values_[c.parameter].b = false;
            ++parameterChanges_;
        }
    const State& target = layers_[li].states[t.target];
    Position entered;
    entered.state = t.target;
    // An offset of 0.25 into a 2 s state starts it at 0.5 s.
    entered.local = t.offset * target.duration;
    const double at = entered.local;
    LayerPlay& play = play_[li];
    const bool fade = t.duration > 0;
    if (fade) {
        play.next = entered;
        play.inTransition = true;
        play.elapsed = 0;
        // inTransition is set just for durations above zero, and Samples relies on this when it
        // divides by the duration.
        play.duration = t.duration;
    } else {
        play.current = entered;
    }
    if (Trace::To(TraceChannel::Anim)) [[unlikely]] sink.OnStateEntered(li, target.name);
    return RaiseEvents(li, fade, at, at, true, sink);
}

// Any-state transitions come before the state's own, and within each list the first ready one
// wins, so list order is priority. The returned pointer leads into layers_ and lasts until the
// next Bind.
const AnimatorPlayback::Transition* AnimatorPlayback::ReadyTransition(
    int li, const std::vector<const Transition*>& taken) const {
    const Layer& layer = layers_[li];
    const Position& at = play_[li].current;
    auto fresh = [&](const Transition& t) {
        return t.target >= 0 && std::find(taken.begin(), taken.end(), &t) == taken.end();
    };
    for (const Transition& t : layer.anyState)
        if (fresh(t) && (t.canTransitionToSelf || t.target != at.state) && ConditionsHold(t))
            return &t;
    const State& state = layer.states[at.state];
    for (const Transition& t : state.transitions)
        if (fresh(t) && ExitReached(t, state, at) && ConditionsHold(t)) return &t;
    return nullptr;
}

// A transition without conditions holds at once. Greater and Less are strict, so a value equal to
// the threshold satisfies neither.
bool AnimatorPlayback::ConditionsHold(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        const Value& v = values_[c.parameter];
        const double number = v.type == AnimatorParameterType::Float ? v.f : v.i;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If:
                holds = v.b;
                break;
            case ConditionMode::IfNot:
                holds = !v.b;
                break;
            case ConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case ConditionMode::Less:
                holds = number < c.threshold;
                break;
            case ConditionMode::Equals:
                holds = v.i == c.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = v.i != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Translates a normalised exit time into the loop count and local seconds that Position uses.
// ExitReached and NextStop both go through it, so they work with identical numbers.
AnimatorPlayback::ExitPoint AnimatorPlayback::ExitPointOf(const Transition& t, const State& s) {
    ExitPoint point;
    const double x = t.exitTime;
    if (s.loop && x < 1) {
        // Reached in every loop; an exit time of 0 is the seam between two loops.
        point.everyLoop = true;
        // For a 2 s loop, 0.25 gives 0.5 s and 0 gives 2 s. The seam is placed at the end because
        // NextStop looks for points ahead of the current time, which 0 could not be.
        point.local = x > 0 ? x * s.duration : s.duration;
    } else if (s.loop) {
        // For a 2 s loop, 2.5 gives loop 2 at 1 s. A value of 2 first gives loop 2 at 0 s and is
        // then moved to loop 1 at 2 s, the same instant.
        point.loop = static_cast<std::int64_t>(std::floor(x));
        point.local = (x - std::floor(x)) * s.duration;
        if (point.local == 0) {  // a whole number: the end of the loop before
            --point.loop;
            point.local = s.duration;
        }
    } else {
        // May lie past the end: 1.5 in a 2 s state gives 3 s, which is reached because the time of
        // a state that does not loop runs on.
        point.local = x * s.duration;
    }
    return point;
}

bool AnimatorPlayback::ExitReached(const Transition& t, const State& s, const Position& p) {
    if (!t.hasExitTime) return true;
    const ExitPoint point = ExitPointOf(t, s);
    // Exact equality works because NextStop returns this same number and StepLayer assigns it to
    // local. If the conditions fail at that instant, or the state was entered beyond the point,
    // the transition waits for the next loop.
    if (point.everyLoop) return p.local == point.local;
    return p.loop > point.loop || (p.loop == point.loop && p.local >= point.local);
}

// Finds the nearest point ahead, no further than target. In a looping 2 s state at 0.3 with target
// 0.9, an event at 0.8 and an exit time of 0.25, the stop is 0.5.
double AnimatorPlayback::NextStop(const State& s, const Position& p, double target) {
    double stop = target;
    if (s.loop) stop = std::min(stop, s.duration);
    for (const AnimationEvent* e : s.events)
        if (e->time > p.local) {
            stop = std::min(stop, static_cast<double>(e->time));
            break;
        }
    for (const Transition& t : s.transitions) {
        if (!t.hasExitTime || t.target < 0) continue;
        const ExitPoint point = ExitPointOf(t, s);
        // Points already reached are left out so that time can advance; points in later loops come
        // into play once those loops begin.
        if ((point.everyLoop || point.loop == p.loop) && point.local > p.local)
            stop = std::min(stop, point.local);
    }
    return stop;
}

// ---- parameters ---------------------------------------------------------------------

int AnimatorPlayback::ParameterIndex(std::int32_t hash) const {
    // The index found here is shared by parameterHashes_, parameterDefs_ and values_. With equal
    // hashes the first parameter wins.
    for (std::size_t i = 0; i < parameterHashes_.size(); ++i)
        if (parameterHashes_[i] == hash) return static_cast<int>(i);
    return -1;
}

// The pointer leads into parameterDefs_ and is valid until the next Bind.
const AnimatorParameter* AnimatorPlayback::FindParameter(std::int32_t hash) const {
    const int i = ParameterIndex(hash);
    return i < 0 ? nullptr : &parameterDefs_[i];
}

AnimatorPlayback::SetResult AnimatorPlayback::SetFloat(std::int32_t hash, float value) {
    const int i = ParameterIndex(hash);
    if (i < 0) return SetResult::NoParameter;
    Value& v = values_[i];
    if (v.type == AnimatorParameterType::Float) {
        // Setting the same value again does not raise the count, so callers that set parameters
        // every frame do not end the hold on layers. A NaN compares unequal and counts as a change
        // each time.
        if (!(v.f == value)) ++parameterChanges_;
        v.f = value;
    } else if (v.type == AnimatorParameterType::Int) {
        // The cast drops the fraction: 2.7 becomes 2 and -2.7 becomes -2.
        const auto rounded = static_cast<std::int32_t>(value);
        if (v.i != rounded) ++parameterChanges_;
        v.i = rounded;
    } else {
        return SetResult::WrongType;
    }
    return SetResult::Ok;
}

AnimatorPlayback::SetResult AnimatorPlayback::SetInteger(std::int32_t hash, std::int32_t value) {
    const int i = ParameterIndex(hash);
    if (i < 0) return SetResult::NoParameter;
    Value& v = values_[i];
    if (v.type == AnimatorParameterType::Int) {
        if (v.i != value) ++parameterChanges_;
        v.i = value;
    } else if (v.type == AnimatorParameterType::Float) {
        // Integers beyond 2^24 may lose precision here: 16777217 becomes 16777216.
        const auto converted = static_cast<float>(value);
        if (!(v.f == converted)) ++parameterChanges_;
        v.f = converted;
    } else {
        return SetResult::WrongType;
    }
    return SetResult::Ok;
}

AnimatorPlayback::SetResult AnimatorPlayback::SetBool(std::int32_t hash, bool value) {
    const int i = ParameterIndex(hash);
    if (i < 0) return SetResult::NoParameter;
    if (values_[i].type != AnimatorParameterType::Bool) return SetResult::WrongType;
    if (values_[i].b != value) ++parameterChanges_;
    values_[i].b = value;
    return SetResult::Ok;
}

// A set trigger stays set until Take consumes it, Reset runs, or it is cleared here with `set`
// false.
AnimatorPlayback::SetResult AnimatorPlayback::SetTrigger(std::int32_t hash, bool set) {
    const int i = ParameterIndex(hash);
    if (i < 0) return SetResult::NoParameter;
    if (values_[i].type != AnimatorParameterType::Trigger) return SetResult::WrongType;
    if (values_[i].b != set) ++parameterChanges_;
    values_[i].b = set;
    return SetResult::Ok;
}

// An unknown hash reads as 0, which the caller cannot tell from a parameter whose value is 0.
float AnimatorPlayback::GetFloat(std::int32_t hash) const {
    const int i = ParameterIndex(hash);
    if (i < 0) return 0;
    return values_[i].type == AnimatorParameterType::Int ? static_cast<float>(values_[i].i)
                                                         : values_[i].f;
}

std::int32_t AnimatorPlayback::GetInteger(std::int32_t hash) const {
    const int i = ParameterIndex(hash);
    if (i < 0) return 0;
    return values_[i].type == AnimatorParameterType::Float ? static_cast<std::int32_t>(values_[i].f)
                                                           : values_[i].i;
}

bool AnimatorPlayback::GetBool(std::int32_t hash) const {
    const int i = ParameterIndex(hash);
    // Float and int parameters read as false, since neither Reset nor the setters turn on their
    // `b`.
    return i >= 0 && values_[i].b;
}

// ---- states and layers --------------------------------------------------------------

bool AnimatorPlayback::Play(std::int32_t stateHash, int layer, float normalizedTime) {
    int li = -1;
    int si = -1;
    for (int l = 0; l < layerCount() && si < 0; ++l) {
        if (layer != -1 && l != layer) continue;
        for (std::size_t s = 0; s < layers_[l].states.size(); ++s)
            if (layers_[l].states[s].nameHash == stateHash) {
                li = l;
                si = static_cast<int>(s);
                break;
            }
    }
    if (si < 0) return false;
    const State& state = layers_[li].states[si];
    // Negative and non-finite times start the state at 0.
    const double n = std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime : 0.0;
    LayerPlay& play = play_[li];
    play.current = Position{};
    play.current.state = si;
    if (state.loop) {
        // In a 2 s loop, 2.25 gives two whole loops and 0.5 s, so the normalised time reads as
        // 2.25 again.
        play.current.loop = static_cast<std::int64_t>(std::floor(n));
        play.current.local = (n - std::floor(n)) * state.duration;
    } else {
        play.current.local = n * state.duration;
    }
    play.next = Position{};
    play.inTransition = false;
    play.entryPending = true;
    // Without this, Hold could move the new state on with the old state's speed and stopping
    // point, skipping its entry events.
    play.heldParameters = LayerPlay::kNotHeld;
    // Lets RaiseEvents notice that the layer was moved when Play is called from inside an event.
    ++play.changes;
    ++poseVersion_;
    return true;
}

int AnimatorPlayback::LayerIndex(std::string_view layerName) const {
    for (int i = 0; i < layerCount(); ++i)
        if (layers_[i].name == layerName) return i;
    return -1;
}

float AnimatorPlayback::LayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    return play_[layer].weight;
}

void AnimatorPlayback::SetLayerWeight(int layer, float weight) {
    if (layer <= 0 || layer >= layerCount()) return;  // the base layer always plays fully
    const float clamped = std::clamp(weight, 0.0f, 1.0f);
    // Comparing bits means that storing an identical weight leaves poseVersion_ alone, so a
    // settled pose can still be reused.
    if (compat::BitCast<std::uint32_t>(clamped) != compat::BitCast<std::uint32_t>(play_[layer].weight))
        ++poseVersion_;
    play_[layer].weight = clamped;
}

bool AnimatorPlayback::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && play_[layer].inTransition;
}

AnimatorStateInfo AnimatorPlayback::Info(int li, const Position& p) const {
    AnimatorStateInfo info;
    if (p.state < 0) return info;
    const State& s = layers_[li].states[p.state];
    info.shortNameHash = s.nameHash;
    info.normalizedTime = static_cast<float>(static_cast<double>(p.loop) + p.local / s.duration);
    info.length = static_cast<float>(s.duration);
    info.speed = static_cast<float>(s.speed);
    info.loop = s.loop;
    return info;
}

// During a fade this is still the state being left; NextStateInfo gives the one being entered.
AnimatorStateInfo AnimatorPlayback::CurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return Info(layer, play_[layer].current);
}

AnimatorStateInfo AnimatorPlayback::NextStateInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    return Info(layer, play_[layer].next);
}

const std::string& AnimatorPlayback::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount() || play_[layer].current.state < 0) return kNoState;
    // The reference leads into layers_, so it must not be kept across a Bind.
    return layers_[layer].states[play_[layer].current.state].name;
}

}  // namespace engine
