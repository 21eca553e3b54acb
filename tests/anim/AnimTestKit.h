/*
 * Lets a test see what an animator did without looking inside it. EventProbe registers its methods
 * by name in Describe, and each call made through such a name is appended to one shared call log,
 * so order, argument and frame can be checked by comparing a single vector. Optional hooks let a
 * test act from inside a recorded call or a frame step. The builders at the end make the clips,
 * transitions and conditions that tests assemble into controllers.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/anim/AlphaTarget.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

// Shared pieces of the animation tests: a component that records the operations animation
// events call, one that runs code in Update or LateUpdate, and one that takes an alpha.
namespace anim_test {

struct Call {
    std::string operation;
    std::string argument;  // text form, "" for none
    long long frame;
    // Compares the frame too, so the right call made in the wrong frame counts as a mismatch.
    bool operator==(const Call&) const = default;
};

// The static inside an inline function is one vector for the whole program, shared by every source
// file that includes this header. It outlives each test world, so a test that expects exact
// contents must clear it first.
inline std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

class EventProbe : public engine::Component {
public:
    void Ping() { Note("Ping", ""); }
    void Say(std::string text) { Note("Say", text); }
    void Count(int n) { Note("Count", std::to_string(n)); }
    void Amount(float f) { Note("Amount", std::to_string(f)); }
    void Note(const char* op, std::string arg) {
        // A tag tells several probes apart in the one log: with tag "left", Ping is recorded as
        // "left.Ping", and with an empty tag as plain "Ping".
        Calls().push_back({tag.empty() ? op : tag + "." + op, std::move(arg),
                           static_cast<long long>(engine::Time::frameCount())});
        // Runs after the call is recorded, so a hook that disables the object or switches state
        // still leaves its own call in the log.
        if (onCall) onCall();
    }
    std::string tag;
    std::function<void()> onCall;

    static void Describe(engine::TypeBuilder<EventProbe>& t) {
        t.Name("AnimEventProbe");
        t.Operation("Ping", &EventProbe::Ping);
        t.Operation("Say", &EventProbe::Say);
        t.Operation("Count", &EventProbe::Count);
        t.Operation("Amount", &EventProbe::Amount);
    }
};

// Something else on the object that hears only "Ping".
class PingOnly : public engine::Component {
public:
    int pings = 0;
    void Ping() { ++pings; }
    static void Describe(engine::TypeBuilder<PingOnly>& t) {
        t.Name("AnimPingOnly");
        t.Operation("Ping", &PingOnly::Ping);
    }
};

class Driver : public engine::Component {
public:
    std::function<void()> onUpdate, onLateUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
    static void Describe(engine::TypeBuilder<Driver>& t) { t.Name("AnimDriver"); }
};

class FakeAlpha : public engine::Component, public engine::AlphaTarget {
public:
    float alpha = 1;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    static void Describe(engine::TypeBuilder<FakeAlpha>& t) { t.Name("AnimFakeAlpha"); }
};

// Behaves like FakeAlpha but is a separate type with its own registered name, so code that picks
// an AlphaTarget by component type can tell the two apart.
class OtherAlpha : public engine::Component, public engine::AlphaTarget {
public:
    float alpha = 1;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    static void Describe(engine::TypeBuilder<OtherAlpha>& t) { t.Name("AnimOtherAlpha"); }
};

inline std::shared_ptr<engine::AnimationClip> Clip(std::string name, float length,
                                                   bool loop = false) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    return clip;
}

inline engine::AnimatorTransition To(std::string state,
                                     std::vector<engine::AnimatorCondition> conditions = {}) {
    engine::AnimatorTransition t;
    t.to = std::move(state);
    t.conditions = std::move(conditions);
    return t;
}

// The exit time is a share of the clip's length, not seconds: 1 on a 0.5 s clip means 0.5 s after
// entry. Conditions given here must hold as well.
inline engine::AnimatorTransition AfterExit(
    std::string state, float exitTime, std::vector<engine::AnimatorCondition> conditions = {}) {
    engine::AnimatorTransition t = To(std::move(state), std::move(conditions));
    t.hasExitTime = true;
    t.exitTime = exitTime;
    return t;
}

inline engine::AnimatorCondition If(std::string parameter) {
    return {engine::ConditionMode::If, std::move(parameter), 0};
}

}  // namespace anim_test
