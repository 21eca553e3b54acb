/*
 * Steps animators through worlds of fixed frame length and checks which clip events are raised, in
 * what order and in which frame. Most tests put an EventProbe beside the animator, run some frames
 * and compare the shared call log, while the receiver tests also read the world's message log.
 * Frames are numbered from 1, and an event belongs to the frame whose time span reaches it, end
 * included: with 0.25 s frames, an event at 0.5 s falls in frame 2.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "tests/anim/AnimTestKit.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace anim_test;
using testing_support::TestWorld;
using PT = AnimatorParameterType;
using Calls_ = std::vector<Call>;

namespace {

class AnimationEventTest : public ::testing::Test {
protected:
    // The call log is shared by all tests in the process, so it is emptied before each one rather
    // than relying on the previous test to tidy up.
    void SetUp() override { Calls().clear(); }

    // An object with a probe and an animator playing `clip` in its only state.
    Animator* Play(TestWorld& world, std::shared_ptr<AnimationClip> clip,
                   const std::string& name = "Popup") {
        // The controller is built afresh for each call, with the clip's state as the only one in
        // its layer, so playback starts there and has nowhere else to go. The caller keeps its
        // pointer to the clip, which is shared with the state.
        auto c = std::make_shared<AnimatorController>();
        c->name = name + "Controller";
        c->AddLayer("Base").AddState("Only", std::move(clip));
        GameObject* object = world->CreateObject(name);
        object->AddComponent<EventProbe>();
        auto* animator = object->AddComponent<Animator>();
        animator->controller = c;
        return animator;
    }
};

TEST_F(AnimationEventTest, EachEventIsRaisedOnceInTheFrameThatReachesItsTime) {
    struct Case {
        float time;
        long long frame;  // frames of 1/8 s, counted from the first
    };
    // Frame n covers the time after (n-1)/8 s up to and including n/8 s, so 0.9 lies past frame
    // 7's end at 0.875 and falls in frame 8. The length 0.125 is exact in binary, which lets the
    // cases on a frame's very end be tested without rounding.
    const std::vector<Case> cases = {
        {0, 1},                             // at the state's entry
        {0.1f, 1},                          // inside the first frame
        {0.125f, 1},                        // exactly at the first frame's end
        {0.5f, 4},   {0.9f, 8}, {1.0f, 8},  // the clip's end
    };
    TestWorld tw{0.125};
    auto clip = Clip("Close", 1);
    // Each event carries its own time in thousandths as its argument, which identifies it in the
    // log. The check below converts the same way, so truncation cannot make the two differ.
    for (const Case& c : cases) clip->AddEvent(c.time, "Count", static_cast<int>(c.time * 1000));
    Play(tw, clip);
    tw.Frames(20);  // long after the end: nothing repeats

    // Stops the test on a wrong count, since the loop below indexes the log by case.
    ASSERT_EQ(Calls().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("event at " + std::to_string(cases[i].time));
        EXPECT_EQ(Calls()[i].argument, std::to_string(static_cast<int>(cases[i].time * 1000)));
        EXPECT_EQ(Calls()[i].frame, cases[i].frame);
    }
    EXPECT_TRUE(tw.log().Entries().empty());
}

TEST_F(AnimationEventTest, OneLongFrameRaisesEveryEventItCrossesInTimeOrder) {
    TestWorld tw{1.5};
    // Lifts the limit on a single frame's time above 1.5 s, so that the one frame can run past the
    // whole 1 s clip.
    tw->SetMaximumDeltaTime(2);
    auto clip = Clip("Burst", 1);
    clip->AddEvent(1.0f, "Say", std::string("end"));  // listed out of order on purpose
    clip->AddEvent(0.25f, "Say", std::string("quarter"));
    clip->AddEvent(0, "Say", std::string("start"));
    clip->AddEvent(0.75f, "Say", std::string("three quarters"));
    Play(tw, clip);
    tw.Frame();
    EXPECT_EQ(Calls(), (Calls_{{"Say", "start", 1},
                               {"Say", "quarter", 1},
                               {"Say", "three quarters", 1},
                               {"Say", "end", 1}}));
}

TEST_F(AnimationEventTest, LoopingClipRaisesItsEventsInEveryLoopEndBeforeStart) {
    TestWorld tw{0.125};
    auto clip = Clip("Flap", 0.5f, true);
    clip->AddEvent(0, "Say", std::string("start"));
    clip->AddEvent(0.25f, "Say", std::string("middle"));
    clip->AddEvent(0.5f, "Say", std::string("end"));
    Play(tw, clip);
    tw.Frames(8);  // two loops
    // Frame 4 ends at 0.5 s, where one loop ends and the next begins, so it raises "end" and then
    // "start". Frame 8 does the same at 1 s, which is why a third "start" appears although only
    // two loops were played.
    EXPECT_EQ(Calls(), (Calls_{{"Say", "start", 1},
                               {"Say", "middle", 2},
                               {"Say", "end", 4},
                               {"Say", "start", 4},
                               {"Say", "middle", 6},
                               {"Say", "end", 8},
                               {"Say", "start", 8}}));

    // A frame spanning several loops raises each loop's events.
    Calls().clear();
    // One 0.3 s frame covers three 0.1 s loops, with pings at 0.05, 0.15 and 0.25 s. None lies
    // near the frame's end, so rounding of 0.3 cannot change the count.
    TestWorld slow{0.3};
    auto tiny = Clip("Tick", 0.1f, true);
    tiny->AddEvent(0.05f, "Ping");
    Play(slow, tiny, "Ticker");
    slow.Frame();
    EXPECT_EQ(Calls().size(), 3u);
}

TEST_F(AnimationEventTest, ExitTimeTransitionRaisesTheEndOfOneClipThenTheStartOfTheNext) {
    TestWorld tw{0.2};
    auto close = Clip("Close", 0.5f);
    close->AddEvent(0.5f, "Say", std::string("StartAnimPopUp"));
    auto fly = Clip("Fly", 1);
    fly->AddEvent(0, "Say", std::string("fly starts"));
    fly->AddEvent(0.05f, "Say", std::string("fly early"));
    fly->AddEvent(1, "Say", std::string("DestroyPopUp"));
    auto c = std::make_shared<AnimatorController>();
    auto& layer = c->AddLayer("Base");
    layer.AddState("Close", close).transitions.push_back(AfterExit("Fly", 1));
    layer.AddState("Fly", fly);
    GameObject* object = tw->CreateObject("Popup");
    object->AddComponent<EventProbe>();
    object->AddComponent<Animator>()->controller = c;
    tw.Frames(3);  // 0.6 s: Close ends at 0.5, Fly runs 0.1
    tw.Frames(5);  // 1.6 s: Fly ends at 1.5
    // Frame 3 covers 0.4 to 0.6 s. Close leaves at 0.5 s and the remaining 0.1 s is played in Fly
    // within the same frame, which reaches Fly's events at 0 and 0.05 s. Fly's end at 1.5 s lies
    // in frame 8, from 1.4 to 1.6 s.
    EXPECT_EQ(Calls(), (Calls_{{"Say", "StartAnimPopUp", 3},
                               {"Say", "fly starts", 3},
                               {"Say", "fly early", 3},
                               {"Say", "DestroyPopUp", 8}}));
}

TEST_F(AnimationEventTest, EventCallsTheOperationOnEveryComponentThatHasIt) {
    TestWorld tw{0.25};
    auto clip = Clip("Clip", 1);
    clip->AddEvent(0, "Ping");
    clip->AddEvent(0.25f, "Say", std::string("hello"));
    clip->AddEvent(0.5f, "Amount", 0.5f);
    Animator* a = Play(tw, clip);
    auto* second = a->AddComponent<PingOnly>();
    tw.Frames(2);
    EXPECT_EQ(second->pings, 1);
    EXPECT_EQ(Calls(), (Calls_{{"Ping", "", 1}, {"Say", "hello", 1}, {"Amount", "0.500000", 2}}));
    // PingOnly has neither Say nor Amount, yet nothing is logged: one component with the operation
    // is enough, and the others are passed over.
    EXPECT_TRUE(tw.log().Entries().empty());
}

TEST_F(AnimationEventTest, EventWithoutReceiverLogsOneErrorEachTimeItIsRaised) {
    TestWorld tw{0.25};
    auto clip = Clip("PopupClose", 0.5f, true);
    clip->AddEvent(0.25f, "DestroyPopUp");
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base").AddState("Close", clip);
    GameObject* canvas = tw->CreateObject("Canvas");
    GameObject* popup = tw->CreateObject("Popup", canvas);
    // Both components have operations, but none called DestroyPopUp, so the message is about the
    // missing name and not about an object without components.
    popup->AddComponent<EventProbe>();
    popup->AddComponent<PingOnly>();
    popup->AddComponent<Animator>()->controller = c;
    tw.Frames(2);
    const std::string line =
        "Animation event 'DestroyPopUp' of clip 'PopupClose' on 'Canvas/Popup' has no receiver: "
        "no component of the object has an operation of that name";
    EXPECT_EQ(tw.log().Texts(), std::vector<std::string>{line});
    // The clip loops every 0.5 s, so the event comes at 0.25 s in frame 1 and at 0.75 s in frame
    // 3. The second pair of frames therefore adds exactly one more line.
    tw.Frames(2);
    EXPECT_EQ(tw.log().Count(line), 2);
}

TEST_F(AnimationEventTest, ReceiversOnlyNeedToBeOnTheAnimatorsObject) {
    TestWorld tw{0.25};
    auto clip = Clip("Clip", 1);
    clip->AddEvent(0, "Ping");
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base").AddState("Only", clip);
    GameObject* parent = tw->CreateObject("Parent");
    // This probe does have Ping, but it sits on the parent. The event looks only at the animator's
    // own object, so the probe stays silent and the error names the child.
    parent->AddComponent<EventProbe>();
    GameObject* child = tw->CreateObject("Child", parent);
    child->AddComponent<Animator>()->controller = c;
    tw.Frame();
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(tw.log().Contains(
        "Animation event 'Ping' of clip 'Clip' on 'Parent/Child' has no receiver"));
}

TEST_F(AnimationEventTest, EventThatDisablesTheAnimatorEndsItsUpdateAndLaterEventsWait) {
    TestWorld tw{0.5};
    auto clip = Clip("Clip", 1);
    clip->AddEvent(0.1f, "Say", std::string("first"));
    clip->AddEvent(0.2f, "Say", std::string("second"));
    Animator* a = Play(tw, clip);
    auto* probe = a->GetComponent<EventProbe>();
    probe->onCall = [&] {
        a->gameObject()->SetActive(false);
        probe->onCall = nullptr;
    };
    // The frame spans both events, at 0.1 and 0.2 s. The hook deactivates the object during the
    // first, which keeps the second from being raised in the rest of that frame.
    tw.Frame();
    EXPECT_EQ(Calls(), (Calls_{{"Say", "first", 1}}));
    tw.Frames(2);
    EXPECT_EQ(Calls().size(), 1u);
    a->gameObject()->SetActive(true);  // starts over
    tw.Frame();
    // Frames 2 and 3 passed while the object was inactive. In frame 4 the clip runs from its start
    // again, and with the hook cleared both events are raised; the "second" seen here belongs to
    // this new run.
    EXPECT_EQ(Calls(), (Calls_{{"Say", "first", 1}, {"Say", "first", 4}, {"Say", "second", 4}}));
}

TEST_F(AnimationEventTest, PlayFromAnEventStartsTheNewStateWithItsEntryEvents) {
    TestWorld tw{0.25};
    auto first = Clip("First", 1);
    first->AddEvent(0.25f, "Say", std::string("switch"));
    first->AddEvent(0.5f, "Say", std::string("never"));
    auto second = Clip("Second", 1);
    second->AddEvent(0, "Say", std::string("second starts"));
    auto c = std::make_shared<AnimatorController>();
    auto& layer = c->AddLayer("Base");
    layer.AddState("First", first);
    layer.AddState("Second", second);
    GameObject* object = tw->CreateObject("Obj");
    auto* probe = object->AddComponent<EventProbe>();
    auto* a = object->AddComponent<Animator>();
    a->controller = c;
    probe->onCall = [&] {
        a->Play("Second");
        probe->onCall = nullptr;
    };
    tw.Frames(3);
    // The event at 0.25 s is reached at the end of frame 1, and the new state's entry event
    // follows in frame 2. Had First gone on playing, its event at 0.5 s would have been raised in
    // that same frame 2.
    EXPECT_EQ(Calls(), (Calls_{{"Say", "switch", 1}, {"Say", "second starts", 2}}));
    EXPECT_EQ(a->CurrentStateName(), "Second");
}

TEST_F(AnimationEventTest, SilentLayerRaisesNoEventsButKeepsTime) {
    TestWorld tw{0.25};
    auto blink = Clip("Blink", 1, true);
    blink->AddEvent(0.5f, "Say", std::string("blink"));
    auto c = std::make_shared<AnimatorController>();
    c->AddLayer("Base").AddState("Idle");
    c->AddLayer("Eyes", 0).AddState("Blink", blink);
    GameObject* object = tw->CreateObject("Frog");
    object->AddComponent<EventProbe>();
    auto* a = object->AddComponent<Animator>();
    a->controller = c;
    tw.Frames(4);
    EXPECT_TRUE(Calls().empty());
    // Four frames make 1 s, one full loop. The value is 1 and not 0 because normalized time goes
    // on counting across loops.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 1.0f);
    a->SetLayerWeight(1, 1);
    tw.Frames(2);
    // The event passed at 0.5 s while the weight was 0 is not made up for later. Only the next
    // loop's event, at 1.5 s in frame 6, is heard.
    EXPECT_EQ(Calls(), (Calls_{{"Say", "blink", 6}}));
}

TEST_F(AnimationEventTest, EventsMaySetParametersOfTheirOwnAnimator) {
    // A clip may fire the animator's own SetTrigger through the operation table.
    TestWorld tw{0.25};
    auto intro = Clip("Intro", 1, true);
    // The receiver is the Animator itself, which is why the object needs no probe. The event's
    // argument is the trigger's name.
    intro->AddEvent(0.5f, "SetTrigger", std::string("Done"));
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Done", PT::Trigger);
    auto& layer = c->AddLayer("Base");
    layer.AddState("Intro", intro).transitions.push_back(To("Rest", {If("Done")}));
    layer.AddState("Rest");
    auto* a = tw->CreateObject("Obj")->AddComponent<Animator>();
    a->controller = c;
    // The second frame ends at 0.5 s, exactly when the event sets the trigger. The transition is
    // taken in that same frame with no time left over, so Rest stands at 0.
    tw.Frames(2);
    EXPECT_EQ(a->CurrentStateName(), "Rest") << "taken at the event's instant";
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

}  // namespace
