#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/anim/AnimTestKit.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace anim_test;
using testing_support::TestWorld;
using PT = AnimatorParameterType;

namespace {

AnimatorCondition When(ConditionMode mode, std::string parameter, float threshold = 0) {
    return {mode, std::move(parameter), threshold};
}

// A layer whose clip has finished and that waits for a parameter only moves its time on
// from frame to frame; every way its transitions can become ready must still wake it in the
// frame it would have switched without the wait being skipped.
TEST(HoldTest, AHeldLayerWakesForEveryChangeItsTransitionsRead) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("Flag", PT::Bool)
        .AddParameter("Speed", PT::Float)
        .AddParameter("Count", PT::Int)
        .AddParameter("Go", PT::Trigger)
        .AddParameter("Armed", PT::Trigger)
        .AddParameter("Grab", PT::Bool);
    auto& base = controller->AddLayer("Base");
    auto waitClip = Clip("WaitClip", 0.5f);
    waitClip->AddEvent(0, "Ping");
    auto& wait = base.AddState("Wait", waitClip);
    wait.transitions = {To("ByBool", {If("Flag")}),
                        To("ByFloat", {When(ConditionMode::Greater, "Speed", 0.5f)}),
                        To("ByInt", {When(ConditionMode::Equals, "Count", 3)}),
                        To("ByTrigger", {If("Go")}),
                        To("Disarmed", {When(ConditionMode::IfNot, "Armed")})};
    for (const char* s : {"ByBool", "ByFloat", "ByInt", "ByTrigger", "Disarmed", "Elsewhere"})
        base.AddState(s);
    // The upper layer runs after the base in a frame and consumes the trigger the base
    // waits on, so the base can only see it go in the next frame. (IfNot on a trigger is
    // reported when the animator binds, and plays as written.)
    auto& upper = controller->AddLayer("Upper");
    upper.AddState("Waiting").transitions = {To("Caught", {If("Armed"), If("Grab")})};
    upper.AddState("Caught");

    struct Case {
        const char* name;
        std::function<void(Animator&)> change;
        int frames;  // until the base layer leaves "Wait" (or enters it again)
        const char* state;
        int entries = 0;  // of "Wait" after the change
    };
    const Case cases[] = {
        {"a bool set", [](Animator& a) { a.SetBool("Flag", true); }, 1, "ByBool"},
        {"a float over its threshold", [](Animator& a) { a.SetFloat("Speed", 0.75f); }, 1,
         "ByFloat"},
        {"an int set from a float", [](Animator& a) { a.SetFloat("Count", 3.5f); }, 1, "ByInt"},
        {"an int", [](Animator& a) { a.SetInteger("Count", 3); }, 1, "ByInt"},
        {"a trigger", [](Animator& a) { a.SetTrigger("Go"); }, 1, "ByTrigger"},
        {"a trigger reset", [](Animator& a) { a.ResetTrigger("Armed"); }, 1, "Disarmed"},
        {"a trigger another layer consumes", [](Animator& a) { a.SetBool("Grab", true); }, 2,
         "Disarmed"},
        {"its own state played again", [](Animator& a) { a.Play("Wait", 0); }, 1, "Wait", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw{0.25};
        GameObject* hero = tw->CreateObject("Hero");
        hero->AddComponent<EventProbe>();
        auto* a = hero->AddComponent<Animator>();
        a->controller = controller;
        a->SetTrigger("Armed");
        a->SetFloat("Speed", 0.25f);
        tw.Frames(6);  // the clip ended at 0.5 s: held for four frames
        ASSERT_EQ(a->CurrentStateName(), "Wait");
        ASSERT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3);
        a->SetFloat("Speed", 0.25f);  // set again unchanged: still held
        a->SetBool("Flag", false);
        tw.Frame();
        ASSERT_EQ(a->CurrentStateName(), "Wait");

        Calls().clear();
        c.change(*a);
        for (int f = 1; f < c.frames; ++f) {
            tw.Frame();
            EXPECT_EQ(a->CurrentStateName(), "Wait") << "frame " << f;
        }
        tw.Frame();
        EXPECT_EQ(a->CurrentStateName(), c.state);
        EXPECT_EQ(Calls().size(), static_cast<std::size_t>(c.entries));
        // Only the binding's report of the trigger tested with IfNot, which plays as written.
        EXPECT_EQ(tw.log().Entries().size(), 1u);
        EXPECT_TRUE(tw.log().Contains("(IfNot 'Armed'): needs a bool, and 'Armed' is a trigger"));
    }
}

// Between the points where something happens (events, exit times, the end of a loop) a
// layer is held too; the points themselves must come at their exact times, loop after loop,
// however the frames fall.
TEST(HoldTest, EventsAndExitTimesComeOnTimeBetweenHeldFrames) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("Leave", PT::Bool);
    auto& base = controller->AddLayer("Base");
    auto loop = Clip("Loop", 1, true);
    loop->AddEvent(0.6f, "Say", std::string("mid"));
    base.AddState("Loop", loop).transitions = {AfterExit("Out", 0.9f, {If("Leave")})};
    auto out = Clip("OutClip", 1);
    out->AddEvent(0, "Say", std::string("out"));
    base.AddState("Out", out);

    TestWorld tw{0.25};
    GameObject* hero = tw->CreateObject("Hero");
    hero->AddComponent<EventProbe>();
    auto* a = hero->AddComponent<Animator>();
    a->controller = controller;
    Calls().clear();
    tw.Frames(10);  // 2.5 s: "mid" at 0.6 and 1.6 s
    tw.Frame();     // 2.75 s: this loop's exit point (2.9 s) lies ahead
    a->SetBool("Leave", true);
    tw.Frame();  // 3.0 s: leaves at 2.9 s and carries 0.1 s into "Out"
    EXPECT_EQ(a->CurrentStateName(), "Out");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5);
    const long long first = Calls().empty() ? 0 : Calls().front().frame;
    const std::vector<Call> expected = {
        {"Say", "mid", first}, {"Say", "mid", first + 4}, {"Say", "mid", first + 8},
        {"Say", "out", first + 9}};
    EXPECT_EQ(Calls(), expected);
}


// A frame in which nothing can move the playback (a paused game, an animator at speed 0)
// writes the last pose again without gathering it; each case changes something that must
// still show in the very next frame.
TEST(HoldTest, AStillAnimatorPosesAgainForWhateverMovesIt) {
    auto slide = Clip("Slide", 1, true);  // x from 0 to 4 every second: never settles
    slide->AddCurve("", AnimatedProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 4));
    auto away = Clip("Away", 1);
    away->AddCurve("", AnimatedProperty::PositionX, AnimationCurve::Constant(0, 1, 30));
    auto tilt = Clip("Tilt", 1);
    tilt->AddCurve("", AnimatedProperty::PositionX, AnimationCurve::Constant(0, 1, 100));
    auto controller = std::make_shared<AnimatorController>();
    auto& base = controller->AddLayer("Base");
    base.AddState("Slide", slide);
    base.AddState("Away", away);
    controller->AddLayer("Upper", 0).AddState("Tilt", tilt);

    struct Case {
        const char* name;
        std::function<void(TestWorld&, GameObject&, Animator&)> change;
        float x;  // in the frame after the change
    };
    const Case cases[] = {
        {"its speed back", [](TestWorld&, GameObject&, Animator& a) { a.speed = 1; }, 3},
        {"the world's time going again",
         [](TestWorld& tw, GameObject&, Animator& a) {
             a.speed = 1;
             tw->SetTimeScale(0);
             tw.Frame();
             tw->SetTimeScale(1);
         },
         3},
        {"another state played", [](TestWorld&, GameObject&, Animator& a) { a.Play("Away", 0); },
         30},
        {"an upper layer weighed in",
         [](TestWorld&, GameObject&, Animator& a) { a.SetLayerWeight(1, 0.5f); }, 51},
        {"started over", [](TestWorld&, GameObject&, Animator& a) { a.Rebind(); }, 0},
        {"code moved the property",
         [](TestWorld&, GameObject& o, Animator&) { o.transform()->localPosition.x = -3; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw{0.25};
        GameObject* hero = tw->CreateObject("Hero");
        auto* a = hero->AddComponent<Animator>();
        a->controller = controller;
        tw.Frames(2);  // 0.5 s into the slide
        ASSERT_FLOAT_EQ(hero->transform()->localPosition.x, 2);
        a->speed = 0;
        tw.Frames(2);
        ASSERT_FLOAT_EQ(hero->transform()->localPosition.x, 2);
        c.change(tw, *hero, *a);
        tw.Frame();
        EXPECT_FLOAT_EQ(hero->transform()->localPosition.x, c.x);
    }
}

}  // namespace
