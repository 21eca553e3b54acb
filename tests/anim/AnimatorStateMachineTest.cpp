/*
 * Drives an Animator through states, transitions, layers and parameters, and checks which state it
 * is in and how far that state has run. The fixture supplies a world, a controller named "Hero"
 * and its first layer; a test adds states and transitions, spawns an animator, sets parameters and
 * steps frames. Parameters set before a frame decide the transitions of that frame, and time left
 * over after a transition goes to the new state. Wrong calls are checked through the text of the
 * world's log, so object and controller names matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "tests/anim/AnimTestKit.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace anim_test;
using testing_support::TestWorld;
using PT = AnimatorParameterType;

namespace {

// Frames of a quarter second keep every time below exact in binary.
class StateMachineTest : public ::testing::Test {
protected:
    // Gives each expected time as frames * 0.25 * speed / clip length.
    TestWorld tw{0.25};
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    // Points into the controller, which the fixture keeps alive. Each test finishes with it before
    // adding another layer, so none depends on the pointer surviving that.
    AnimatorLayer* base = nullptr;

    void SetUp() override {
        // The log messages quote this name, so changing it breaks the checks of their text.
        controller->name = "Hero";
        base = &controller->AddLayer("Base");
    }

    // Animators spawned in one test share the controller, but each keeps its own state, time and
    // parameter values. The default object name also appears in the expected messages.
    Animator* Spawn(const std::string& name = "Hero") {
        auto* animator = tw->CreateObject(name)->AddComponent<Animator>();
        animator->controller = controller;
        return animator;
    }
    // Time in the state divided by the clip's length. It goes on counting past 1, both in a
    // looping clip and in one that has ended.
    float Normalized(Animator* a, int layer = 0) {
        return a->GetCurrentAnimatorStateInfo(layer).normalizedTime;
    }
};

// Idle and Run both leave on the same trigger, so a trigger that was not consumed would send the
// animator straight back.
TEST_F(StateMachineTest, TriggerSwitchesInTheFrameItIsSetAndIsConsumedOnce) {
    controller->AddParameter("Go", PT::Trigger);
    base->AddState("Idle", Clip("IdleClip", 1, true)).transitions.push_back(To("Run", {If("Go")}));
    base->AddState("Run", Clip("RunClip", 2, true)).transitions.push_back(To("Idle", {If("Go")}));
    Animator* a = Spawn();
    auto* driver = a->AddComponent<Driver>();

    tw.Frames(2);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(Normalized(a), 0.5f);

    // Set during Update: the animators run after it, so the switch is in this frame, and the
    // new state already has this frame's time.
    driver->onUpdate = [&] {
        a->SetTrigger("Go");
        driver->onUpdate = nullptr;
    };
    tw.Frame();
    EXPECT_EQ(a->CurrentStateName(), "Run");
    // One frame of 0.25 s in a clip of 2 s is 0.125; starting the new state without this frame's
    // time would give 0.
    EXPECT_FLOAT_EQ(Normalized(a), 0.125f);
    EXPECT_FALSE(a->GetBool("Go")) << "taking the transition consumes the trigger";
    tw.Frames(3);
    EXPECT_EQ(a->CurrentStateName(), "Run") << "one trigger takes one transition";

    // Set during LateUpdate: after the animators, so it is taken in the next frame.
    driver->onLateUpdate = [&] {
        a->SetTrigger("Go");
        driver->onLateUpdate = nullptr;
    };
    // The animators have already run when LateUpdate sets the trigger, so this frame ends with Run
    // still current and the trigger pending.
    tw.Frame();
    EXPECT_EQ(a->CurrentStateName(), "Run");
    EXPECT_TRUE(a->GetBool("Go"));
    tw.Frame();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

// The states have no clips, so the parameters alone move the animator. The trigger is set two
// states before the one that tests it and must wait until Open is reached.
TEST_F(StateMachineTest, TriggerWaitsForAStateThatTestsItAndCanBeReset) {
    controller->AddParameter("Open", PT::Bool).AddParameter("Go", PT::Trigger);
    base->AddState("Closed").transitions.push_back(To("Open", {If("Open")}));
    base->AddState("Open").transitions.push_back(To("Gone", {If("Go")}));
    base->AddState("Gone");
    Animator* a = Spawn();

    a->SetTrigger("Go");
    tw.Frames(3);
    EXPECT_EQ(a->CurrentStateName(), "Closed");
    EXPECT_TRUE(a->GetBool("Go")) << "nothing in Closed tests the trigger, so it stays set";

    a->SetBool("Open", true);
    // Two transitions in one frame: the bool leads from Closed to Open, and the waiting trigger
    // from there to Gone.
    tw.Frame();
    EXPECT_EQ(a->CurrentStateName(), "Gone") << "Open is passed through at the same instant";
    EXPECT_FALSE(a->GetBool("Go"));

    // A trigger reset before the update is never seen.
    auto fresh = std::make_shared<AnimatorController>(*controller);
    // Index 0 is "Open", the parameter added first. With a default of true the animator leaves
    // Closed by itself, so stopping in Open can only come from the reset trigger.
    fresh->parameters[0].defaultBool = true;
    Animator* b = Spawn("Other");
    b->controller = fresh;
    b->SetTrigger("Go");
    b->ResetTrigger("Go");
    tw.Frame();
    EXPECT_EQ(b->CurrentStateName(), "Open");
}

// One row of the table below: a single condition, the value its parameter gets, and whether the
// transition from A to B must follow.
struct ConditionCase {
    const char* label;
    PT type;
    ConditionMode mode;
    // The If and IfNot rows leave it at 0, since they test only whether the bool is set.
    float threshold;
    float value;  // bools: 0 or 1
    bool taken;
};

// Adds the parameter to the fixture, so each row runs as a test of its own with a new world and
// controller.
class ConditionTest : public StateMachineTest,
                      public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTest, DecidesTheTransition) {
    const ConditionCase& c = GetParam();
    controller->AddParameter("P", c.type);
    base->AddState("A").transitions.push_back(To("B", {{c.mode, "P", c.threshold}}));
    base->AddState("B");
    Animator* a = Spawn();
    // The setter must match the parameter's type, because a call for another type is reported in
    // the log, which this test requires to be empty.
    switch (c.type) {
        case PT::Bool:
            a->SetBool("P", c.value != 0);
            break;
        case PT::Float:
            a->SetFloat("P", c.value);
            break;
        case PT::Int:
            a->SetInteger("P", static_cast<int>(c.value));
            break;
        // No row uses a trigger, so there is nothing to set.
        case PT::Trigger:
            break;
    }
    tw.Frame();
    EXPECT_EQ(a->CurrentStateName(), c.taken ? "B" : "A");
    // The streamed text is evaluated only when the check fails, and then the log has at least one
    // entry, so index 0 exists.
    EXPECT_TRUE(tw.log().Entries().empty()) << tw.log().Texts()[0];
}

// The rows whose value equals the threshold fix Greater and Less as strict: 0.5 is neither above
// nor below 0.5. That value is exact in binary, so rounding cannot blur the case. The labels
// become parts of test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConditionTest,
    ::testing::Values(
        ConditionCase{"BoolIfSet", PT::Bool, ConditionMode::If, 0, 1, true},
        ConditionCase{"BoolIfUnset", PT::Bool, ConditionMode::If, 0, 0, false},
        ConditionCase{"BoolIfNotUnset", PT::Bool, ConditionMode::IfNot, 0, 0, true},
        ConditionCase{"BoolIfNotSet", PT::Bool, ConditionMode::IfNot, 0, 1, false},
        ConditionCase{"FloatAbove", PT::Float, ConditionMode::Greater, 0.5f, 0.6f, true},
        ConditionCase{"FloatAtIsNotAbove", PT::Float, ConditionMode::Greater, 0.5f, 0.5f, false},
        ConditionCase{"FloatBelow", PT::Float, ConditionMode::Less, 0.5f, 0.4f, true},
        ConditionCase{"FloatAtIsNotBelow", PT::Float, ConditionMode::Less, 0.5f, 0.5f, false},
        ConditionCase{"IntAbove", PT::Int, ConditionMode::Greater, 2, 3, true},
        ConditionCase{"IntAtIsNotAbove", PT::Int, ConditionMode::Greater, 2, 2, false},
        ConditionCase{"IntBelow", PT::Int, ConditionMode::Less, 2, 1, true},
        ConditionCase{"IntEqual", PT::Int, ConditionMode::Equals, 2, 2, true},
        ConditionCase{"IntNotEqualFails", PT::Int, ConditionMode::Equals, 2, 3, false},
        ConditionCase{"IntNotEqual", PT::Int, ConditionMode::NotEqual, 2, 3, true},
        ConditionCase{"IntNotEqualSame", PT::Int, ConditionMode::NotEqual, 2, 2, false}),
    [](const auto& info) { return std::string(info.param.label); });

// The first frame has Ready set but Level not above 1, so the transition waits; with Level at 2
// both conditions hold.
TEST_F(StateMachineTest, AllConditionsOfATransitionMustHold) {
    controller->AddParameter("Ready", PT::Bool).AddParameter("Level", PT::Int);
    base->AddState("A").transitions.push_back(
        To("B", {If("Ready"), {ConditionMode::Greater, "Level", 1}}));
    base->AddState("B");
    Animator* a = Spawn();
    a->SetBool("Ready", true);
    tw.Frame();
    EXPECT_EQ(a->CurrentStateName(), "A");
    a->SetInteger("Level", 2);
    tw.Frame();
    EXPECT_EQ(a->CurrentStateName(), "B");
}

// The two animators stand in different states when Hide is set, which shows that the transition
// does not depend on the state it leaves.
TEST_F(StateMachineTest, AnyStateTransitionLeavesEveryStateAndMayRestartItsTarget) {
    controller->AddParameter("Hide", PT::Trigger).AddParameter("Next", PT::Trigger);
    base->AddState("A", Clip("AClip", 1, true)).transitions.push_back(To("B", {If("Next")}));
    base->AddState("B", Clip("BClip", 1, true));
    base->AddState("Hidden", Clip("HiddenClip", 1));
    base->anyStateTransitions.push_back(To("Hidden", {If("Hide")}));
    Animator* a = Spawn();
    Animator* b = Spawn("Second");
    b->SetTrigger("Next");
    tw.Frame();
    // Stops the test if the second animator is not in B, because the checks after it would then
    // prove less than they claim.
    ASSERT_EQ(b->CurrentStateName(), "B");

    a->SetTrigger("Hide");
    b->SetTrigger("Hide");
    // The first frame enters Hidden with 0.25 s and the second brings it to 0.5. A trigger still
    // set in the second frame would restart the state and leave 0.25.
    tw.Frames(2);
    EXPECT_EQ(a->CurrentStateName(), "Hidden");
    EXPECT_EQ(b->CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(Normalized(a), 0.5f);

    a->SetTrigger("Hide");  // may go to itself: starts over
    // Without the restart the time would have gone on from 0.5 to 0.75.
    tw.Frame();
    EXPECT_FLOAT_EQ(Normalized(a), 0.25f);

    auto strict = std::make_shared<AnimatorController>(*controller);
    // The animator below uses this copy, in which Hidden may not be restarted: two frames and one
    // more add up to 0.75, although the trigger was set again.
    strict->layers[0].anyStateTransitions[0].canTransitionToSelf = false;
    Animator* c = Spawn("Third");
    c->controller = strict;
    c->SetTrigger("Hide");
    tw.Frames(2);
    c->SetTrigger("Hide");
    tw.Frame();
    EXPECT_EQ(c->CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(Normalized(c), 0.75f) << "not allowed to restart itself";
    EXPECT_TRUE(c->GetBool("Hide")) << "a transition not taken leaves its trigger set";
}

// An exit time is a point in the clip's normalised time, not a frame. The frame that crosses it is
// split: the old state gets the time up to that point and the new state gets the remainder.
TEST_F(StateMachineTest, ExitTimeSwitchesAtTheExactPointAndCarriesTheRestOfTheFrame) {
    base->AddState("Intro", Clip("IntroClip", 1)).transitions.push_back(AfterExit("Loop", 1));
    base->AddState("Loop", Clip("LoopClip", 2, true));
    Animator* a = Spawn();
    tw.Frames(3);
    EXPECT_EQ(a->CurrentStateName(), "Intro");
    tw.Frame();  // reaches 1.0 exactly
    EXPECT_EQ(a->CurrentStateName(), "Loop");
    EXPECT_FLOAT_EQ(Normalized(a), 0);

    // A frame length that does not divide the clip evenly needs a second world. It uses the same
    // controller but is stepped on its own.
    TestWorld odd{0.3};
    auto* b = odd->CreateObject("Odd")->AddComponent<Animator>();
    b->controller = controller;
    odd.Frames(3);
    EXPECT_EQ(b->CurrentStateName(), "Intro");
    odd.Frame();  // 1.2 s: the intro ends at 1.0 and the loop gets the other 0.2 s
    EXPECT_EQ(b->CurrentStateName(), "Loop");
    // The remaining 0.2 s in a clip of 2 s is 0.1. Multiples of 0.3 are not exact in binary, hence
    // the tolerance.
    EXPECT_NEAR(Normalized(b), 0.1f, 1e-6);
}

// In a looping state the exit time 0.5 comes round at 0.5, 1.5, 2.5 and so on, and the condition
// is tested at those crossings. Stop is set at 0.75, after the first one, so the animator walks on
// to 1.5.
TEST_F(StateMachineTest, ExitTimeBelowOneInALoopingStateIsReachedOncePerLoop) {
    controller->AddParameter("Stop", PT::Bool);
    base->AddState("Walk", Clip("WalkClip", 1, true))
        .transitions.push_back(AfterExit("Rest", 0.5f, {If("Stop")}));
    base->AddState("Rest");
    Animator* a = Spawn();
    tw.Frames(3);  // 0.75: past this loop's exit point
    a->SetBool("Stop", true);
    // A plain test for a time of 0.5 or more would already have switched in the first of these
    // frames.
    tw.Frames(2);  // 1.25
    EXPECT_EQ(a->CurrentStateName(), "Walk");
    tw.Frame();  // crosses 1.5
    EXPECT_EQ(a->CurrentStateName(), "Rest");
    // The frame ends exactly at 1.5, so no time is left over for Rest.
    EXPECT_FLOAT_EQ(Normalized(a), 0);
}

// The exit point 1 of this clip lies at 0.5 s. Before it the trigger alone does not suffice; after
// it, a clip that does not loop has no second crossing, so its transition stays open until the
// conditions hold.
TEST_F(StateMachineTest, ExitTimeOfAFinishedClipWaitsForItsConditions) {
    controller->AddParameter("Go", PT::Trigger);
    base->AddState("Once", Clip("OnceClip", 0.5f))
        .transitions.push_back(AfterExit("Next", 1, {If("Go")}));
    base->AddState("Next");
    Animator* a = Spawn();
    a->SetTrigger("Go");
    tw.Frame();
    EXPECT_EQ(a->CurrentStateName(), "Once") << "the trigger waits for the exit time";
    EXPECT_TRUE(a->GetBool("Go"));
    tw.Frame();
    EXPECT_EQ(a->CurrentStateName(), "Next");
    EXPECT_FALSE(a->GetBool("Go"));

    Animator* late = Spawn("Late");
    tw.Frames(4);  // finished long ago, held at its end
    EXPECT_EQ(late->CurrentStateName(), "Once");
    // Four frames are 1 s, and 1 / 0.5 = 2: the time goes on counting although the clip is over.
    EXPECT_FLOAT_EQ(Normalized(late), 2.0f);
    late->SetTrigger("Go");
    // The switch comes in the very next frame, unlike in a looping state, which would wait for its
    // next crossing.
    tw.Frame();
    EXPECT_EQ(late->CurrentStateName(), "Next");
}

// Play acts at once: the state and its time can be read back before another frame runs.
TEST_F(StateMachineTest, PlayEntersAStateAtANormalisedTime) {
    base->AddState("Idle", Clip("IdleClip", 1, true));
    base->AddState("PomsyMove", Clip("MoveClip", 2));
    auto& upper = controller->AddLayer("Upper");
    upper.AddState("Still");
    upper.AddState("Wave", Clip("WaveClip", 1));
    Animator* a = Spawn();
    tw.Frame();

    a->Play("PomsyMove", -1, 0.5f);
    EXPECT_EQ(a->CurrentStateName(), "PomsyMove");
    EXPECT_FLOAT_EQ(Normalized(a), 0.5f);
    tw.Frame();
    // One frame of 0.25 s in a clip of 2 s adds 0.125 to the 0.5 it was started at.
    EXPECT_FLOAT_EQ(Normalized(a), 0.625f);

    a->Play("Wave");  // layer -1: the first layer that has it
    EXPECT_EQ(a->CurrentStateName(1), "Wave");
    EXPECT_EQ(a->CurrentStateName(0), "PomsyMove");
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Wave"));
    // The info holds a hash of the name rather than the name, and it must match what StringToHash
    // gives for the same text.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).shortNameHash, Animator::StringToHash("Wave"));

    // Naming a layer limits the search to it. The state exists in layer 1, but layer 0 must report
    // it as missing and stay where it is.
    a->Play("Wave", 0);
    EXPECT_TRUE(tw.log().Contains(
        "Animator on 'Hero': controller 'Hero' has no state 'Wave' in layer 0 (Play)"));
    a->Play("Nowhere");
    EXPECT_TRUE(
        tw.log().Contains("Animator on 'Hero': controller 'Hero' has no state 'Nowhere' (Play)"));
    EXPECT_EQ(a->CurrentStateName(0), "PomsyMove");
}

// No frame is run: layers and weights can be read and set as soon as the controller is assigned.
TEST_F(StateMachineTest, LayerWeightsStartAtTheirDefaultsAndTheBaseLayerStaysFull) {
    base->AddState("A");
    controller->AddLayer("Fly", 0).AddState("Flap");
    controller->AddLayer("Blink", 0.25f).AddState("Open");
    Animator* a = Spawn();
    EXPECT_EQ(a->layerCount(), 3);
    EXPECT_EQ(a->GetLayerIndex("Blink"), 2);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(2), 0.25f);

    a->SetLayerWeight(1, 1);
    a->SetLayerWeight(2, 3);
    // Asks for the one thing the base layer does not allow. The weight stays 1, and the exact
    // comparison of the log below shows that neither this nor the clamping is reported.
    a->SetLayerWeight(0, 0);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(2), 1) << "clamped";
    EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1);

    // Three layers have the indices 0 to 2, so 3 is the first one out of range.
    a->SetLayerWeight(3, 1);
    EXPECT_EQ(tw.log().Texts(),
              std::vector<std::string>{"Animator on 'Hero': controller 'Hero' has no layer 3 "
                                       "(it has 3; SetLayerWeight)"});
}

// A frame advances a state by 0.25 * time scale * animator speed * state speed / clip length. At
// speed 2 in the clip of 4 s that is 0.25 * 2 / 4 = 0.125.
TEST_F(StateMachineTest, SpeedsScaleTimeAndZeroFreezesButStillFollowsTriggers) {
    controller->AddParameter("Go", PT::Trigger);
    base->AddState("A", Clip("AClip", 4, true)).transitions.push_back(To("B", {If("Go")}));
    // The last argument is the state's own speed, which multiplies the animator's.
    base->AddState("B", Clip("BClip", 1, true), 0.5f);
    Animator* a = Spawn();
    a->speed = 2;
    tw.Frame();
    EXPECT_FLOAT_EQ(Normalized(a), 0.125f);
    a->speed = 0;
    tw.Frames(3);
    EXPECT_FLOAT_EQ(Normalized(a), 0.125f);
    a->SetTrigger("Go");
    // At speed 0 transitions are still taken, but the new state receives no time and stays at 0.
    tw.Frame();
    EXPECT_EQ(a->CurrentStateName(), "B");
    EXPECT_FLOAT_EQ(Normalized(a), 0);
    a->speed = 1;
    tw.Frame();
    EXPECT_FLOAT_EQ(Normalized(a), 0.125f) << "the state's own speed of 0.5 applies";

    tw->SetTimeScale(0.5f);
    tw.Frame();
    // Half the time scale halves the step: 0.125 + 0.25 * 0.5 * 0.5 = 0.1875.
    EXPECT_FLOAT_EQ(Normalized(a), 0.1875f) << "scaled time";
    tw->SetTimeScale(1);

    a->speed = -1;
    // Two frames at a negative speed must leave the time alone and give a single message, not one
    // for each frame.
    tw.Frames(2);
    EXPECT_FLOAT_EQ(Normalized(a), 0.1875f);
    EXPECT_EQ(tw.log().Count("Animator on 'Hero': speed -1 cannot be played; it stands still "
                             "until the speed is 0 or more"),
              1);
}

// Disabling freezes what can be read; enabling again discards it and returns to the first state,
// the default parameters and the default weights.
TEST_F(StateMachineTest, DisabledAnimatorWaitsAndReEnablingStartsOver) {
    controller->AddParameter("Go", PT::Trigger).AddParameter("Big", PT::Bool);
    // Index 1 is "Big". With true as its default, a return to the default can be told apart from
    // the false set below.
    controller->parameters[1].defaultBool = true;
    base->AddState("Idle", Clip("IdleClip", 1, true)).transitions.push_back(To("Run", {If("Go")}));
    base->AddState("Run", Clip("RunClip", 1, true));
    controller->AddLayer("Extra", 0.5f).AddState("Only");
    Animator* a = Spawn();
    a->SetTrigger("Go");
    a->SetBool("Big", false);
    tw.Frame();
    a->SetLayerWeight(1, 1);
    ASSERT_EQ(a->CurrentStateName(), "Run");

    a->SetEnabled(false);
    tw.Frames(2);
    EXPECT_FLOAT_EQ(Normalized(a), 0.25f);
    EXPECT_EQ(a->CurrentStateName(), "Run");
    a->SetEnabled(true);
    // Read without a frame in between: the reset is part of enabling, not of the next update.
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_TRUE(a->GetBool("Big"));
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);

    a->SetTrigger("Go");
    tw.Frame();
    // Switching the whole object off and on must have the same effect as disabling the component.
    a->gameObject()->SetActive(false);
    tw.Frame();
    a->gameObject()->SetActive(true);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    tw.Frame();
    // One frame from the start of Idle; time kept from before would make it more.
    EXPECT_FLOAT_EQ(Normalized(a), 0.25f);
}

// Goes through the three situations in turn: no controller, one assigned late, and one replaced
// while running.
TEST_F(StateMachineTest, ControllerMayComeAfterTheComponentAndBeReplaced) {
    controller->AddParameter("Start", PT::Trigger);
    base->AddState("Grey").transitions.push_back(To("Found", {If("Start")}));
    base->AddState("Found");
    auto* a = tw->CreateObject("Icon")->AddComponent<Animator>();
    a->SetTrigger("Start");
    EXPECT_TRUE(tw.log().Contains(
        "Animator on 'Icon' has no controller; SetTrigger of parameter 'Start' is ignored"));
    // A frame without a controller must pass without trouble.
    tw.Frame();

    a->controller = controller;
    // Parameters can also be addressed by the hash of their name.
    a->SetTrigger(Animator::StringToHash("Start"));
    tw.Frame();
    EXPECT_EQ(a->CurrentStateName(), "Found");

    auto other = std::make_shared<AnimatorController>();
    other->name = "Other";
    // The same name with another type, so the call below is reported for its type and not as an
    // unknown parameter.
    other->AddParameter("Start", PT::Bool);
    other->AddLayer("Base").AddState("Elsewhere");
    a->controller = other;
    // The new controller's first state is current as soon as it is assigned, without a frame.
    EXPECT_EQ(a->CurrentStateName(), "Elsewhere");
    // Drops the earlier messages, because the comparison below is with the whole log.
    tw.log().Clear();
    a->SetTrigger("Start");
    a->SetFloat("Speed", 1);
    EXPECT_EQ(tw.log().Texts(),
              (std::vector<std::string>{
                  "Animator on 'Icon': parameter 'Start' is a bool, not a trigger (SetTrigger)",
                  "Animator on 'Icon': controller 'Other' has no parameter 'Speed' (SetFloat)"}));
}

// The original has run one frame at half speed and stands at 0.125. The copy must take over the
// speed but not that time, so it starts at 0 and reaches 0.125 after a frame of its own.
TEST_F(StateMachineTest, ClonesKeepTheControllerAndSpeedAndStartFresh) {
    base->AddState("Idle", Clip("IdleClip", 1, true));
    Animator* a = Spawn("Template");
    a->speed = 0.5f;
    tw.Frame();
    GameObject* copy = tw->Instantiate(*a->gameObject());
    auto* b = copy->GetComponent<Animator>();
    // Stops here if the copy has no animator, since the lines below dereference it.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->controller, controller);
    EXPECT_FLOAT_EQ(b->speed, 0.5f);
    EXPECT_FLOAT_EQ(Normalized(b), 0);
    tw.Frame();
    EXPECT_FLOAT_EQ(Normalized(b), 0.125f);
}

// The list follows the layers and, within each, the states in the order they were added. A state
// without a clip adds nothing, so four states give three entries.
TEST_F(StateMachineTest, ListsTheClipsOfTheControllersStates) {
    auto shortClip = Clip("Short", 0.8f);
    auto longClip = Clip("Long", 2.5f);
    base->AddState("A", shortClip);
    base->AddState("B", longClip);
    base->AddState("Empty");
    controller->AddLayer("Second").AddState("Again", shortClip);
    Animator* a = Spawn();
    const auto clips = a->clips();
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0], shortClip);
    EXPECT_EQ(clips[1], longClip);
    EXPECT_EQ(clips[2], shortClip) << "listed for each state that plays it";
    EXPECT_FLOAT_EQ(clips[1]->length, 2.5f);
    // The controller can also count each clip once: two different clips, one of them used by two
    // states.
    EXPECT_EQ(controller->UniqueClips().size(), 2u);
    // An animator without a controller returns an empty list.
    EXPECT_TRUE(tw->CreateObject("Bare")->AddComponent<Animator>()->clips().empty());
}

}  // namespace
