/*
 * Tests the small building blocks of the ads SDK layer: error text, request extras, events and the
 * callback gate. The first two are plain values. The event test changes the handler list in the
 * middle of a raise, and the gate tests close a gate while its callback is running, once from
 * another thread and once from inside the callback.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/sdk/AdError.h"
#include "game/ads/sdk/AdRequest.h"
#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/sdk/SdkEvent.h"
#include "tests/game/ads/sdk/Inbox.h"

namespace game::ads::sdk {
namespace {

using ads_sdk_test::Inbox;
using namespace std::chrono_literals;

TEST(AdErrorTest, TurnsIntoTextWithCodeAndMessage) {
    struct Case {
        AdError error;
        std::string text;
    };
    // The last case has an empty message and yields the code name alone, without the colon.
    const std::vector<Case> cases = {
        {AdError(AdErrorCode::NoFill, "no ad available for unit 'b1'"),
         "NoFill: no ad available for unit 'b1'"},
        {AdError(AdErrorCode::Network, "offline"), "Network: offline"},
        {AdError(AdErrorCode::AnotherAdShowing, "x"), "AnotherAdShowing: x"},
        {AdError(AdErrorCode::Internal, ""), "Internal"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.ToString(), c.text);
}

TEST(AdRequestTest, BuilderKeepsTheLastValueOfAKeyAndRejectsAnEmptyKey) {
    AdRequest request = AdRequest::Builder().AddExtra("npa", "0").AddExtra("npa", "1").Build();
    EXPECT_EQ(request.Extra("npa"), "1");
    EXPECT_EQ(request.Extras().size(), 1u);
    EXPECT_FALSE(request.Extra("missing").has_value());

    AdRequest::Builder builder;
    try {
        builder.AddExtra("", "1");
        FAIL() << "an empty key was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "AdRequest::Builder::AddExtra: the key is empty (value '1')");
    }
    // The rejected call leaves the builder unchanged and still usable.
    EXPECT_TRUE(builder.Build().Extras().empty());
}

TEST(SdkEventTest, HandlersChangedDuringARaiseTakeEffectAtOnceOrNextTime) {
    SdkEvent<int> event;
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference; the real token is
    // assigned before the first raise.
    SdkEvent<int>::Token second = 0;
    event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Unsubscribe(second);  // the second handler must not run in this raise
        // Runs on each raise. The handler added during raise 1 first runs in raise 2, giving "late
        // 2", and the one added during raise 2 never gets to run.
        event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });

    event.Raise(1);
    event.Raise(2);

    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
    // The token was already removed by the first handler, and removing it again just returns
    // false.
    EXPECT_FALSE(event.Unsubscribe(second));
}

TEST(CallbackGateTest, CloseWaitsForACallbackRunningOnAnotherThread) {
    CallbackGate gate;
    Inbox<int> entered;
    std::atomic<bool> finished{false};
    std::thread sdkThread([&] {
        gate.Run([&] {
            entered.Push(1);
            std::this_thread::sleep_for(30ms);
            finished = true;
        });
    });
    // Makes sure the callback is inside the gate before Close is called.
    ASSERT_TRUE(entered.WaitFor(1));

    gate.Close();

    // The callback sets this flag after its sleep, so it is true here only if Close waited.
    EXPECT_TRUE(finished);
    // A closed gate skips the callback and reports that by returning false.
    EXPECT_FALSE(gate.Run([] { ADD_FAILURE() << "ran after Close"; }));
    sdkThread.join();
}

TEST(CallbackGateTest, CloseFromInsideItsOwnCallbackDoesNotWaitForItself) {
    CallbackGate gate;
    // Waiting here would deadlock, as the callback can't end before Close returns. Run still
    // reports true, because the callback did run.
    bool ran = gate.Run([&] { gate.Close(); });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(gate.IsClosed());
}

}  // namespace
}  // namespace game::ads::sdk
