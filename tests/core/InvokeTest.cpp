/*
 * Queues operations by name with a delay and checks the frame in which they run, and that
 * cancelled, unknown or orphaned calls do not run. Delayed logs its calls, with the frame number
 * for Ping, so a wrong frame shows up as well as a missing call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Delayed : public Component {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping@" + std::to_string(Time::frameCount())); }
    void Pong() { calls.push_back("Pong"); }
    void Say(std::string s) { calls.push_back(s); }
    static void Describe(TypeBuilder<Delayed>& t) {
        t.Name("Delayed");
        t.Operation("Ping", &Delayed::Ping);
        t.Operation("Pong", &Delayed::Pong);
        t.Operation("Say", &Delayed::Say);
    }
};

TEST(InvokeTest, DelayedCallsByNameAndCancel) {
    TestWorld tw(0.1);
    auto* d = tw->CreateObject("D")->AddComponent<Delayed>();
    d->Invoke("Ping", 0);      // next frame at the earliest
    d->Invoke("Ping", 0.25f);  // frame at t = 0.3
    d->Invoke("Pong", 0.1f);
    EXPECT_TRUE(d->IsInvoking("Pong"));
    d->CancelInvoke("Pong");
    EXPECT_FALSE(d->IsInvoking("Pong"));
    // Four frames of 0.1 reach 0.4, past the 0.25 delay and past the time at which the cancelled
    // Pong would have run.
    tw.Frames(4);
    EXPECT_EQ(d->calls, (std::vector<std::string>{"Ping@1", "Ping@3"}));
    d->Invoke("Pong", 1);
    // Without a name it cancels whatever is pending; the 20 frames cover 2 seconds, well past the
    // delay of 1.
    d->CancelInvoke();
    tw.Frames(20);
    EXPECT_EQ(d->calls.size(), 2u);
}

TEST(InvokeTest, UnknownNameAndDestroyedTargetAreHarmless) {
    TestWorld tw;
    auto* d = tw->CreateObject("D")->AddComponent<Delayed>();
    d->Invoke("Nope", 0);
    // The unknown name is reported by Invoke itself, before a frame has run.
    EXPECT_EQ(tw.log().Texts(),
              (std::vector<std::string>{"Invoke: 'Nope' is not an operation of Delayed on 'D'"}));
    d->Invoke("Ping", 0.5f);
    Destroy(d->gameObject());
    tw.Frames(60);
    EXPECT_EQ(tw.log().Texts().size(), 1u);
}

}  // namespace
