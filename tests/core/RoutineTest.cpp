#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> g_trace;

// Marks the frame's phases so that a routine's resume point can be read off the trace.
class PhaseMarker : public Component {
public:
    void FixedUpdate() override { g_trace.push_back("fixed"); }
    void Update() override { g_trace.push_back("update"); }
    void LateUpdate() override { g_trace.push_back("late"); }
};

class Waiter : public Component {
public:
    Routine WaitOnce(Wait wait, std::string label) {
        g_trace.push_back(label + ":begin");
        co_await wait;
        g_trace.push_back(label + ":resumed");
    }
    Routine Counter(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await WaitForNextFrame();
        }
    }
    Routine StopsItself(Coroutine* self, int* after) {
        co_await WaitForNextFrame();
        StopCoroutine(*self);
        ++*after;  // the body goes on to its next wait, then is gone
        co_await WaitForNextFrame();
        ++*after;
    }
    Routine DeactivatesOwner(int* after) {
        co_await WaitForNextFrame();
        gameObject()->SetActive(false);
        co_await WaitForNextFrame();
        ++*after;
    }
    Routine Observe(Ref<GameObject> object) {
        co_await WaitForEndOfFrame();
        g_trace.push_back(object ? "observe:alive" : "observe:gone");
    }
    Routine Throws() {
        co_await WaitForNextFrame();
        throw std::runtime_error("routine failed");
    }
    // Starts a routine of another world's component from its body, then waits in its own.
    Routine StartsElsewhere(Waiter* other, std::string label) {
        other->StartCoroutine(other->WaitOnce(WaitForNextFrame(), label));
        co_await WaitForSeconds(0.1f);
        g_trace.push_back("self:resumed");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }
    std::unique_ptr<TestWorld> fresh = std::make_unique<TestWorld>(0.02);
    TestWorld& tw = *fresh;
    Waiter* waiter = nullptr;
    void Build() {
        tw->CreateObject("Phases")->AddComponent<PhaseMarker>();
        waiter = tw->CreateObject("W")->AddComponent<Waiter>();
        tw.Frame();  // everything started
        g_trace.clear();
    }
};

using Trace = std::vector<std::string>;

struct WaitCase {
    const char* name;
    Wait wait;
    int framesBefore;  // whole frames that pass without a resume
    Trace resumeFrame;
};

TEST_F(RoutineTest, EachWaitResumesAtItsPoint) {
    const std::vector<WaitCase> cases = {
        {"next frame", WaitForNextFrame(), 0, {"fixed", "update", "r:resumed", "late"}},
        {"zero seconds", WaitForSeconds(0), 0, {"fixed", "update", "r:resumed", "late"}},
        {"end of frame", WaitForEndOfFrame(), -1, {"r:resumed"}},
        {"physics step", WaitForFixedUpdate(), 0, {"fixed", "r:resumed", "update", "late"}},
        // 0.1 s at 0.02 s frames: started at t, resumes in the frame whose time is t + 0.1.
        {"0.1 seconds", WaitForSeconds(0.1f), 4, {"fixed", "update", "r:resumed", "late"}},
        {"0.1 real seconds", WaitForSecondsRealtime(0.1f), 4,
         {"fixed", "update", "r:resumed", "late"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld local(0.02);
        local->CreateObject("Phases")->AddComponent<PhaseMarker>();
        waiter = local->CreateObject("W")->AddComponent<Waiter>();
        local.Frame();
        g_trace.clear();
        waiter->StartCoroutine(waiter->WaitOnce(c.wait, "r"));
        EXPECT_EQ(g_trace, Trace{"r:begin"});  // the body runs at once up to its wait
        g_trace.clear();
        if (c.framesBefore < 0) {  // resumes within the current frame, at its very end
            local.Frame();
            Trace expected{"fixed", "update", "late", "r:resumed"};
            // Started outside a frame, it waits for the end of the next one.
            EXPECT_EQ(g_trace, expected);
            continue;
        }
        for (int i = 0; i < c.framesBefore; ++i) local.Frame();
        EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "r:resumed"), 0);
        g_trace.clear();
        local.Frame();
        EXPECT_EQ(g_trace, c.resumeFrame);
    }
}

TEST_F(RoutineTest, ARoutineStartedInAnotherWorldLeavesTheStarterWaitingInItsOwn) {
    Build();
    TestWorld other(0.02);
    auto* there = other->CreateObject("There")->AddComponent<Waiter>();
    other.Frame();
    waiter->StartCoroutine(waiter->StartsElsewhere(there, "there"));
    EXPECT_EQ(g_trace, Trace{"there:begin"});
    g_trace.clear();
    for (int i = 0; i < 10; ++i) other.Frame();  // only the other world's routine is due there
    EXPECT_EQ(g_trace, Trace{"there:resumed"});
    g_trace.clear();
    for (int i = 0; i < 5; ++i) tw.Frame();
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "self:resumed"), 1);
    EXPECT_EQ(tw->scheduler().LiveRoutines(), 0u);
    EXPECT_EQ(other->scheduler().LiveRoutines(), 0u);
}

TEST_F(RoutineTest, GameSecondsFollowTimeScaleAndRealSecondsDoNot) {
    Build();
    waiter->StartCoroutine(waiter->WaitOnce(WaitForSeconds(0.1f), "game"));
    waiter->StartCoroutine(waiter->WaitOnce(WaitForSecondsRealtime(0.1f), "real"));
    tw->SetTimeScale(0.5f);
    tw.Frames(5);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "real:resumed"), 1);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "game:resumed"), 0);
    tw.Frames(5);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "game:resumed"), 1);
}

TEST_F(RoutineTest, PhysicsWaitsFollowEveryStep) {
    Build();
    int ticks = 0;
    struct FixedCounter : Component {
        Routine Run(int* n) {
            for (;;) {
                co_await WaitForFixedUpdate();
                ++*n;
            }
        }
    };
    auto* fc = tw->CreateObject("F")->AddComponent<FixedCounter>();
    fc->StartCoroutine(fc->Run(&ticks));
    tw.Frame(0.1);  // five physics steps in one frame
    EXPECT_EQ(ticks, 5);
}

TEST_F(RoutineTest, StopFromInsideItselfIsSafe) {
    Build();
    Coroutine self;
    int after = 0;
    self = waiter->StartCoroutine(waiter->StopsItself(&self, &after));
    tw.Frames(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(tw->scheduler().LiveRoutines(), 0u);
    waiter->StopCoroutine(self);  // a finished handle is harmless
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutines) {
    Build();
    int ticks = 0, after = 0;
    waiter->StartCoroutine(waiter->Counter(&ticks));
    waiter->StartCoroutine(waiter->DeactivatesOwner(&after));
    tw.Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(ticks, 2);  // at start, then once more before the object went inactive
    EXPECT_EQ(tw->scheduler().LiveRoutines(), 0u);
    waiter->gameObject()->SetActive(true);
    EXPECT_FALSE(waiter->StartCoroutine(waiter->Counter(&ticks)) == Coroutine{});
    Destroy(waiter->gameObject());
    tw.Frame();
    EXPECT_EQ(tw->scheduler().LiveRoutines(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    Build();
    waiter->gameObject()->SetActive(false);
    int ticks = 0;
    EXPECT_FALSE(waiter->StartCoroutine(waiter->Counter(&ticks)));
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(tw.log().Contains("Coroutine couldn't be started because Waiter on 'W'"));
}

TEST_F(RoutineTest, StopAllAndExceptionsEndOnlyTheirRoutine) {
    Build();
    int ticks = 0;
    waiter->StartCoroutine(waiter->Throws());
    Coroutine counter = waiter->StartCoroutine(waiter->Counter(&ticks));
    tw.Frames(2);
    EXPECT_EQ(tw.log().Count("Exception in routine of Waiter on 'W': routine failed"), 1);
    EXPECT_TRUE(tw->scheduler().IsRunning(counter));
    waiter->StopAllCoroutines();
    int before = ticks;
    tw.Frames(2);
    EXPECT_EQ(ticks, before);
}

// Stopping routines out of the middle of an owner's list leaves the rest of the list whole.
TEST_F(RoutineTest, StoppingSomeRoutinesOfAnOwnerKeepsTheOthers) {
    Build();
    int ticks[5] = {};
    Coroutine started[5];
    for (int i = 0; i < 5; ++i) started[i] = waiter->StartCoroutine(waiter->Counter(&ticks[i]));
    waiter->StopCoroutine(started[1]);
    waiter->StopCoroutine(started[4]);
    waiter->StopCoroutine(started[2]);
    tw.Frames(1);
    EXPECT_EQ((std::vector<int>(ticks, ticks + 5)), (std::vector<int>{2, 1, 1, 2, 1}));
    EXPECT_TRUE(tw->scheduler().IsRunning(started[0]));
    EXPECT_TRUE(tw->scheduler().IsRunning(started[3]));
    waiter->StopAllCoroutines();
    tw.Frames(2);
    EXPECT_EQ((std::vector<int>(ticks, ticks + 5)), (std::vector<int>{2, 1, 1, 2, 1}));
    EXPECT_EQ(tw->scheduler().LiveRoutines(), 0u);
}

// Routines parked on long waits cost nothing until due.
TEST_F(RoutineTest, ManyParkedRoutinesResumeInWakeOrder) {
    Build();
    struct Sleeper : Component {
        Routine Sleep(float s, std::vector<float>* woke) {
            co_await WaitForSeconds(s);
            woke->push_back(s);
        }
    };
    auto* s = tw->CreateObject("S")->AddComponent<Sleeper>();
    std::vector<float> woke;
    for (float t : {0.5f, 0.1f, 0.3f, 0.2f, 0.4f}) s->StartCoroutine(s->Sleep(t, &woke));
    tw.Advance(0.6);
    EXPECT_EQ(woke, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
}

// Stopping routines that wait a long time leaves no waits behind to pile up, and the waits
// of the routines still running keep their times and order.
TEST_F(RoutineTest, StoppedLongWaitsDoNotPileUpAndTheOthersKeepTheirTimes) {
    Build();
    struct Sleeper : Component {
        Routine Sleep(float s, std::vector<float>* woke) {
            co_await WaitForSeconds(s);
            woke->push_back(s);
        }
        Routine Park() {
            for (;;) co_await WaitForSeconds(1e6f);
        }
    };
    auto* keeper = tw->CreateObject("K")->AddComponent<Sleeper>();
    auto* churn = tw->CreateObject("C")->AddComponent<Sleeper>();
    std::vector<float> woke;
    for (int i = 0; i < 50; ++i) keeper->StartCoroutine(keeper->Sleep(0.5f - 0.01f * static_cast<float>(i), &woke));
    tw.Frame();  // some waits in the wheel, the churn's below still arriving
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 1000; ++i) churn->StartCoroutine(churn->Park());
        if (round % 2) tw.Frame();
        churn->StopAllCoroutines();
    }
    EXPECT_LT(tw->scheduler().WaitingTimers(), 3000u);  // 20,000 stopped, 50 waiting
    tw.Advance(0.6);
    std::vector<float> expected;
    for (int i = 49; i >= 0; --i) expected.push_back(0.5f - 0.01f * static_cast<float>(i));
    EXPECT_EQ(woke, expected);
}

// A wait too short for the clock to tell apart from now, begun during Update, still waits
// for the next frame rather than resuming in this one.
TEST_F(RoutineTest, AWaitBegunInUpdateNeverEndsInTheSameFrame) {
    Build();
    struct Starter : Component {
        bool started = false;
        Routine Tiny() {
            g_trace.push_back("tiny:begin");
            co_await WaitForSeconds(1e-9f);
            g_trace.push_back("tiny:resumed");
        }
        void Update() override {
            if (started) return;
            started = true;
            StartCoroutine(Tiny());
        }
    };
    tw->CreateObject("S")->AddComponent<Starter>();
    tw.Frame();
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "tiny:begin"), 1);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "tiny:resumed"), 0);
    tw.Frame(0);  // no time passes: the wait is still over by the next frame
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "tiny:resumed"), 1);
}

// What a routine waiting for the end of the frame sees of an object destroyed in that frame.
class Doomed : public Component {
public:
    void OnDestroy() override { g_trace.push_back("doomed:OnDestroy"); }
};

// Destroys come last in the frame: a routine waiting for its end still finds the object, and
// OnDestroy follows it.
TEST_F(RoutineTest, EndOfFrameRoutinesRunBeforeTheFramesDestroys) {
    Build();
    GameObject* doomed = tw->CreateObject("Doomed");
    doomed->AddComponent<Doomed>();
    waiter->StartCoroutine(waiter->Observe(doomed));
    g_trace.clear();
    Destroy(doomed);
    tw.Frame();
    EXPECT_EQ(g_trace, (Trace{"fixed", "update", "late", "observe:alive", "doomed:OnDestroy"}));
}

}  // namespace
