/*
 * Tests the two ways of running delayed tasks. ThreadDelivery runs them in real time on its own
 * thread, so its tests wait on an Inbox or on the destructor. QueuedDelivery has a clock that
 * moves only when the test moves it or runs the next task, so its tests can check exact times and
 * counts. Both release the tasks they drop when they are stopped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "game/ads/sdk/Delivery.h"
#include "tests/game/ads/sdk/Inbox.h"

namespace game::ads::sdk {
namespace {

using ads_sdk_test::Inbox;
using namespace std::chrono_literals;

TEST(ThreadDeliveryTest, RunsTasksByDueTimeOnItsOwnThreadAndLogsOneThatThrows) {
    engine::LogCapture log;
    Inbox<int> ran;
    auto delivery = std::make_unique<ThreadDelivery>("Ad retries");
    // Posted first but due later, so that the order of the results shows sorting by due time. The
    // gaps of 60 ms keep the tasks apart in real time.
    delivery->Post(60ms, [&] { ran.Push(3); });
    delivery->Post(0ms, [&] {
        ran.Push(1);
        delivery->Post(0ms, [&] { ran.Push(2); });  // from inside a task
    });
    // Falls between tasks 3 and 4, so the arrival of 4 shows that the thread survived the
    // exception and that the log entry can be checked.
    delivery->Post(120ms, [] { throw std::runtime_error("attempt failed"); });
    delivery->Post(180ms, [&] { ran.Push(4); });
    ASSERT_TRUE(ran.WaitFor(4));
    EXPECT_EQ(ran.Values(), (std::vector<int>{1, 2, 3, 4}));
    for (auto thread : ran.Threads()) EXPECT_EQ(thread, delivery->ThreadId());
    EXPECT_NE(delivery->ThreadId(), std::this_thread::get_id());
    EXPECT_TRUE(log.Contains("Ad retries: a callback raised an exception: attempt failed"));
}

TEST(ThreadDeliveryTest, StoppingDropsAndReleasesWhatIsNotDue) {
    auto sentinel = std::make_shared<int>(0);
    std::atomic<bool> ran{false};
    {
        ThreadDelivery delivery;
        delivery.Post(std::chrono::hours(1), [sentinel, &ran] { ran = true; });
        // One reference is the test's own and the other is held by the queued task.
        EXPECT_EQ(sentinel.use_count(), 2);
    }  // must return at once, not after the hour
    EXPECT_FALSE(ran);
    EXPECT_EQ(sentinel.use_count(), 1) << "the dropped task was released";
}

TEST(QueuedDeliveryTest, RunsWhatHasComeDueOnlyWhenItsClockIsMovedOn) {
    QueuedDelivery delivery;
    std::vector<std::string> ran;
    delivery.Post(250ms, [&] { ran.push_back("load"); });
    delivery.Post(100ms, [&] {
        ran.push_back("init");
        // Due inside the same step: runs in it, at its own due time.
        delivery.Post(100ms,
                      [&] { ran.push_back("nested at " + std::to_string(delivery.Now() / 1ms)); });
    });
    delivery.Post(100ms, [&] { ran.push_back("init 2"); });  // ties keep posting order
    EXPECT_TRUE(ran.empty()) << "nothing runs inside the call that posts";

    EXPECT_EQ(delivery.AdvanceTo(99ms), 0u);
    EXPECT_EQ(delivery.Now(), Delivery::Duration(99ms)) << "the clock moves with nothing due";
    // Moves the clock from 99 to 250 ms. Both init tasks run at 100, the nested one is posted then
    // and runs at 200, and load runs at 250, which makes four.
    EXPECT_EQ(delivery.AdvanceBy(151ms), 4u);
    EXPECT_EQ(ran, (std::vector<std::string>{"init", "init 2", "nested at 200", "load"}));
    EXPECT_EQ(delivery.Now(), Delivery::Duration(250ms));
    EXPECT_EQ(delivery.AdvanceTo(10ms), 0u);
    EXPECT_EQ(delivery.Now(), Delivery::Duration(250ms)) << "the clock never goes back";

    // RunNext ignores the delay and moves the clock to the task's due time.
    delivery.Post(1h, [&] { ran.push_back("retry"); });
    ASSERT_TRUE(delivery.RunNext());
    EXPECT_EQ(ran.back(), "retry");
    EXPECT_EQ(delivery.Now(), Delivery::Duration(250ms + 1h));
    EXPECT_FALSE(delivery.RunNext());
    // Counts every post, including the nested one and tasks that have already run: load, init,
    // nested, init 2 and retry.
    EXPECT_EQ(delivery.PostedDelays().size(), 5u);
}

TEST(QueuedDeliveryTest, StoppedDropsWhatWaitsAndRefusesMore) {
    QueuedDelivery delivery;
    auto sentinel = std::make_shared<int>(0);
    delivery.Post(0ms, [sentinel] {});
    delivery.Stop();
    // Stop destroys the waiting task at once, and with it whatever the task captured, without
    // waiting for the delivery itself to go.
    EXPECT_EQ(sentinel.use_count(), 1);
    // Posting after Stop is ignored without an exception, and the task is not kept.
    delivery.Post(0ms, [] { ADD_FAILURE() << "ran after Stop"; });
    EXPECT_EQ(delivery.Pending(), 0u);
    EXPECT_EQ(delivery.AdvanceBy(1s), 0u);
}

}  // namespace
}  // namespace game::ads::sdk
