/*
 * Checks that an ad unit whose load fails asks again after growing delays instead of at once. The
 * first test takes three kinds of unit through failures that arrive inside the load call, and runs
 * each queued retry by hand. The second lets the simulator report failures from its own thread, so
 * it waits for each retry to be posted before running it. The third checks the delay sequence
 * without any unit. All of them compare against kBackoff.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/AdmobInterstitialItem.h"
#include "game/ads/AdmobRewardedInterstitialItem.h"
#include "game/ads/AdmobRewardedItem.h"
#include "game/ads/sdk/SimulatedAdsSdk.h"
#include "tests/game/ads/AdsTestFixture.h"

namespace ads_test {
namespace {

using std::chrono::milliseconds;
using Duration = game::ads::sdk::Delivery::Duration;
using UnitMaker = std::function<std::unique_ptr<game::AdvertisingItem>(
    const std::string&, engine::Ref<game::MainThreadDispatcher>)>;

// The name also serves as the ad unit id and as the trace label, so a failure shows which kind was
// being tested.
struct Kind {
    const char* name;
    UnitMaker make;
};

// The item class is fixed inside the lambda, so the table can hold makers for unrelated classes
// and the test sees just the base type.
template <class Item>
Kind KindOf(const char* name) {
    return {name, [](const std::string& id, engine::Ref<game::MainThreadDispatcher> d) {
                return std::make_unique<Item>(id, d, 0);
            }};
}

const Kind kKinds[] = {
    KindOf<game::AdmobInterstitialItem>("interstitial"),
    KindOf<game::AdmobRewardedItem>("rewarded"),
    KindOf<game::AdmobRewardedInterstitialItem>("rewarded interstitial"),
};

// Each delay is twice the one before until the cap: after 32000 ms, doubling would give 64000, so
// 60000 is used. The repeated 60000 entries check that the delay stays there.
const std::vector<Duration> kBackoff = {1000ms,  2000ms,  4000ms,  8000ms, 16000ms,
                                            32000ms, 60000ms, 60000ms, 60000ms};

class LoadRetryTest : public AdsTest {};

TEST_F(LoadRetryTest, LoadsFailingInsideTheLoadCallAreRetriedLaterWithABackoff) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // Each kind gets its own queue, because PostedDelays also keeps the delays of tasks that
        // have already run, and those of the previous kind would spoil the comparisons.
        auto fresh = std::make_shared<QueuedDelivery>();
        game::AdsSdkProvider::UseRetries(fresh);
        // The SDK double is shared by all kinds and its request list keeps growing, so requests
        // are counted from this mark.
        const auto requestsBefore = sdk->Requests().size();
        // Must come before the unit is made, because constructing it already sends the first
        // request.
        sdk->FailLoadsSynchronously(NoFill());

        auto item = kind.make(kind.name, dispatcher);
        // One request, and the next attempt waits: no recursion through the failure.
        EXPECT_EQ(sdk->Requests().size(), requestsBefore + 1);
        EXPECT_EQ(fresh->PostedDelays(), std::vector<Duration>{1000ms});
        // Construction used the first delay, so eight more attempts follow. Attempt 1 runs the
        // task posted with 1000 ms and sends request 2; attempt 8 sends request 9 and posts the
        // ninth delay.
        for (std::size_t attempt = 1; attempt < kBackoff.size(); ++attempt) {
            ASSERT_TRUE(fresh->RunNext());
            EXPECT_EQ(sdk->Requests().size(), requestsBefore + attempt + 1);
        }
        EXPECT_EQ(fresh->PostedDelays(), kBackoff);

        // A load that succeeds resets the delay.
        sdk->StopFailingSynchronously();
        // Runs the retry left by the ninth failure. Its request now stays pending, so the next
        // line can complete it.
        ASSERT_TRUE(fresh->RunNext());
        CompleteLoadOf(kind.name);
        EXPECT_TRUE(item->IsAvailable());
        sdk->FailLoadsSynchronously(NoFill());
        item->OnLoad();
        // Without the reset this delay would be another 60000 ms. Only the last entry is checked,
        // as the list still holds the nine earlier ones.
        EXPECT_EQ(fresh->PostedDelays().back(), Duration(1000ms));
        sdk->StopFailingSynchronously();
    }
}

TEST_F(LoadRetryTest, LoadsFailingAtOnceOnTheSdkThreadAreRetriedLaterWithABackoff) {
    game::ads::sdk::SimulatedAdsSdk::Options options;
    options.initializationDelay = 0ms;
    options.loadDelay = 0ms;
    auto simulated = std::make_shared<game::ads::sdk::SimulatedAdsSdk>(options);
    game::ads::sdk::SimulatedAdsSdk::UnitBehaviour offline;
    offline.loadError = AdError(AdErrorCode::Network, "offline");
    simulated->SetUnitBehaviour("offline", offline);
    game::AdsSdkProvider::Use(simulated);

    {
        // The inner scope ends the unit's life while its sixth retry is still queued.
        game::AdmobInterstitialItem item("offline", dispatcher, 0);
        for (std::size_t attempt = 1; attempt <= 5; ++attempt) {
            // The failure is reported on another thread, so the test waits for the retry to be
            // posted. The next request can't start before RunNext, which makes the request count
            // below exact.
            ASSERT_TRUE(retries->WaitForPosted(attempt, 5s));
            EXPECT_EQ(simulated->Requests().size(), attempt) << "one request per attempt";
            EXPECT_EQ(retries->PostedDelays().back(), kBackoff[attempt - 1]);
            ASSERT_TRUE(retries->RunNext());  // the attempt runs on this thread
        }
        // Makes sure the sixth retry is in the queue before the unit is destroyed; otherwise there
        // might be nothing to run afterwards.
        ASSERT_TRUE(retries->WaitForPosted(6, 5s));
        EXPECT_FALSE(item.IsAvailable());
    }
    EXPECT_TRUE(retries->RunNext());  // the unit is gone: nothing more is asked
    // One request came from construction and five from the retries run in the loop. The task run
    // after destruction adds none.
    EXPECT_EQ(simulated->Requests().size(), 6u);
}

TEST(RetryBackoffTest, DoublesUpToTheLimitAndStartsOverAfterAReset) {
    game::RetryBackoff backoff;
    std::vector<Duration> delays;
    for (std::size_t i = 0; i < kBackoff.size(); ++i) delays.push_back(backoff.Next());
    EXPECT_EQ(delays, kBackoff);
    // The backoff is at its 60000 ms cap here. Two values are read afterwards to show that
    // doubling restarts too, not just the first delay.
    backoff.Reset();
    EXPECT_EQ(backoff.Next(), 1000ms);
    EXPECT_EQ(backoff.Next(), 2000ms);
}

}  // namespace
}  // namespace ads_test
