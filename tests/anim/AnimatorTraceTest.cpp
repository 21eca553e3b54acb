/*
 * Drives one Animator through a small controller and compares the lines it leaves on the Anim
 * trace channel with exact text. The fixture puts a Popup object under Level with a two-layer
 * controller; the tests call the Animator, run frames where a state change is wanted, and take the
 * trace. Taking it also empties it, so an expectation lists just what happened since the last one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "tests/anim/AnimTestKit.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using namespace engine;
using namespace anim_test;
using testing_support::TestWorld;
using testing_support::TraceRecorder;
using Lines = std::vector<std::string>;
using PT = AnimatorParameterType;

namespace {

class AnimatorTraceTest : public ::testing::Test {
protected:
    // A frame is 0.25 s long, so the 0.5 s Close clip lasts two frames.
    TestWorld tw{0.25};
    TraceRecorder trace{TraceBit(TraceChannel::Anim)};
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    Animator* animator = nullptr;

    void SetUp() override {
        controller->AddParameter("Start", PT::Trigger);
        controller->AddParameter("Walk", PT::Bool);
        controller->AddParameter("Step", PT::Int);
        controller->AddParameter("Speed", PT::Float);
        AnimatorLayer& base = controller->AddLayer("Base");
        base.AddState("Shown", Clip("ShownClip", 1, true)).transitions.push_back(
            To("Close", {If("Start")}));
        base.AddState("Close", Clip("CloseClip", 0.5f)).transitions.push_back(
            AfterExit("Shown", 1));
        // The second layer shows that a state entry outside layer 0 carries its layer number in
        // the trace.
        controller->AddLayer("Face").AddState("Blink", Clip("BlinkClip", 1, true));
        animator = tw->CreateObject("Popup", tw->CreateObject("Level"))->AddComponent<Animator>();
        animator->controller = controller;
    }
};

TEST_F(AnimatorTraceTest, EveryStateEnteredByDefaultTransitionExitOrPlay) {
    // Neither layer names a default state, so each enters the first state added to it.
    tw.Frame();
    EXPECT_EQ(trace.Take(), (Lines{"anim enter Level/Popup Shown",
                                   "anim enter Level/Popup Blink layer=1"}));
    animator->SetTrigger("Start");
    tw.Frame();
    EXPECT_EQ(trace.Take(),
              (Lines{"anim trigger Level/Popup Start", "anim enter Level/Popup Close"}));
    tw.Frames(2);  // Close ends and goes back by its exit time
    EXPECT_EQ(trace.Take(), Lines{"anim enter Level/Popup Shown"});
    // Nothing sets Start again here, so this entry into Close comes from Play.
    animator->Play("Close");
    tw.Frame();
    EXPECT_EQ(trace.Take(), Lines{"anim enter Level/Popup Close"});
}

TEST_F(AnimatorTraceTest, ParameterSetsByNameOrHashNameTheParameterAndTheValue) {
    // No frame runs in this test: the calls themselves write the lines. A hash is traced as the
    // parameter's name, and 0.7f as 0.7.
    animator->SetBool("Walk", true);
    animator->SetBool(Animator::StringToHash("Walk"), false);
    animator->SetInteger("Step", -3);
    animator->SetFloat(Animator::StringToHash("Speed"), 0.7f);
    animator->SetTrigger(Animator::StringToHash("Start"));
    animator->ResetTrigger("Start");
    EXPECT_EQ(trace.Take(),
              (Lines{"anim bool Level/Popup Walk=true", "anim bool Level/Popup Walk=false",
                     "anim int Level/Popup Step=-3", "anim float Level/Popup Speed=0.7",
                     "anim trigger Level/Popup Start", "anim reset Level/Popup Start"}));

    // Sets that change nothing are the log's business (a warning each), not the trace's.
    LogCapture quiet;
    // No parameter is called Missing, and Step exists but is an Int, which SetBool does not fit.
    animator->SetTrigger("Missing");
    animator->SetBool("Step", true);
    EXPECT_EQ(trace.Take(), Lines{});
    EXPECT_EQ(quiet.Entries().size(), 2u);
}

}  // namespace
