/*
 * Binds two operations of a component by name, adds a plain listener, and checks what an Invoke
 * reaches and in what order. Receiver keeps a log of its calls, and a counter stands for the
 * listener, so the second Invoke can show that the listener is still called once the target is
 * gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BoundEvent.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Takes calls by name, to show what a bound event called.
class Receiver : public Component {
public:
    std::vector<std::string> calls;
    void Pong() { calls.push_back("Pong"); }
    void Say(std::string s) { calls.push_back(s); }
    static void Describe(TypeBuilder<Receiver>& t) {
        t.Name("Receiver");
        t.Operation("Pong", &Receiver::Pong);
        t.Operation("Say", &Receiver::Say);
    }
};

TEST(BoundEventTest, CallsOperationsByNameThenListeners) {
    TestWorld tw;
    auto* d = tw->CreateObject("D")->AddComponent<Receiver>();
    BoundEvent e;
    e.calls.push_back({d, TypeOf<Receiver>().FindOperation("Say"), OpArg(std::string("hi")), false});
    e.calls.push_back({d, TypeOf<Receiver>().FindOperation("Pong"), {}, false});
    int heard = 0;
    e.AddListener([&] { ++heard; });
    e.Invoke();
    EXPECT_EQ(d->calls, (std::vector<std::string>{"hi", "Pong"}));
    EXPECT_EQ(heard, 1);
    // Destruction waits for the frame, so Frame must run before the second Invoke. After it d is
    // dangling and only heard may be read.
    Destroy(d->gameObject());
    tw.Frame();
    e.Invoke();  // the destroyed target is skipped
    EXPECT_EQ(heard, 2);
}

}  // namespace
