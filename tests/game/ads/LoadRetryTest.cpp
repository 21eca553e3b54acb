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
#include "game/ads/ThreadRetryScheduler.h"
#include "game/ads/sdk/SimulatedAdsSdk.h"
#include "tests/game/ads/AdsTestFixture.h"

namespace ads_test {
namespace {

using std::chrono::milliseconds;
using UnitMaker = std::function<std::unique_ptr<game::AdvertisingItem>(
    const std::string&, engine::Ref<game::MainThreadDispatcher>)>;

struct Kind {
    const char* name;
    UnitMaker make;
};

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

const std::vector<milliseconds> kBackoff = {1000ms,  2000ms,  4000ms,  8000ms, 16000ms,
                                            32000ms, 60000ms, 60000ms, 60000ms};

class LoadRetryTest : public AdsTest {};

TEST_F(LoadRetryTest, LoadsFailingInsideTheLoadCallAreRetriedLaterWithABackoff) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        auto fresh = std::make_shared<ManualRetryScheduler>();
        game::AdsSdkProvider::UseRetries(fresh);
        const auto requestsBefore = sdk->Requests().size();
        sdk->FailLoadsSynchronously(NoFill());

        auto item = kind.make(kind.name, dispatcher);
        // One request, and the next attempt waits: no recursion through the failure.
        EXPECT_EQ(sdk->Requests().size(), requestsBefore + 1);
        EXPECT_EQ(fresh->Delays(), std::vector<milliseconds>{1000ms});
        for (std::size_t attempt = 1; attempt < kBackoff.size(); ++attempt) {
            ASSERT_TRUE(fresh->RunNext());
            EXPECT_EQ(sdk->Requests().size(), requestsBefore + attempt + 1);
        }
        EXPECT_EQ(fresh->Delays(), kBackoff);

        // A load that succeeds resets the delay.
        sdk->StopFailingSynchronously();
        ASSERT_TRUE(fresh->RunNext());
        CompleteLoadOf(kind.name);
        EXPECT_TRUE(item->IsAvailable());
        sdk->FailLoadsSynchronously(NoFill());
        item->OnLoad();
        EXPECT_EQ(fresh->Delays().back(), 1000ms);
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
        game::AdmobInterstitialItem item("offline", dispatcher, 0);
        for (std::size_t attempt = 1; attempt <= 5; ++attempt) {
            ASSERT_TRUE(retries->WaitForScheduled(attempt));
            EXPECT_EQ(simulated->Requests().size(), attempt) << "one request per attempt";
            EXPECT_EQ(retries->Delays().back(), kBackoff[attempt - 1]);
            ASSERT_TRUE(retries->RunNext());  // the attempt runs on this thread
        }
        ASSERT_TRUE(retries->WaitForScheduled(6));
        EXPECT_FALSE(item.IsAvailable());
    }
    EXPECT_TRUE(retries->RunNext());  // the unit is gone: nothing more is asked
    EXPECT_EQ(simulated->Requests().size(), 6u);
}

// Collects what the scheduler's thread hands back, so the test waits instead of sleeping.
class Ran {
public:
    void Add(int value) {
        {
            std::lock_guard lock(mutex_);
            values_.push_back(value);
            threads_.push_back(std::this_thread::get_id());
        }
        changed_.notify_all();
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return values_.size() >= count; });
    }
    std::vector<int> Values() {
        std::lock_guard lock(mutex_);
        return values_;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> values_;
    std::vector<std::thread::id> threads_;
};

TEST(ThreadRetrySchedulerTest, RunsTasksByDueTimeOnItsOwnThread) {
    Ran ran;
    auto scheduler = std::make_unique<game::ThreadRetryScheduler>();
    scheduler->Schedule(60ms, [&] { ran.Add(3); });
    scheduler->Schedule(0ms, [&] {
        ran.Add(1);
        scheduler->Schedule(0ms, [&] { ran.Add(2); });  // from inside a task
    });
    scheduler->Schedule(120ms, [&] { throw std::runtime_error("attempt failed"); });
    scheduler->Schedule(180ms, [&] { ran.Add(4); });
    engine::LogCapture log;
    ASSERT_TRUE(ran.WaitFor(4));
    EXPECT_EQ(ran.Values(), (std::vector<int>{1, 2, 3, 4}));
    for (auto thread : ran.Threads()) {
        EXPECT_EQ(thread, scheduler->ThreadId());
        EXPECT_NE(thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(log.Contains("ThreadRetryScheduler: a retry failed: attempt failed"));
}

TEST(ThreadRetrySchedulerTest, GoingAwayDropsWhatIsNotDue) {
    auto sentinel = std::make_shared<int>(0);
    std::atomic<bool> ran{false};
    {
        game::ThreadRetryScheduler scheduler;
        scheduler.Schedule(std::chrono::hours(1), [sentinel, &ran] { ran = true; });
        EXPECT_EQ(sentinel.use_count(), 2);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(sentinel.use_count(), 1) << "the dropped task was released";
}

TEST(RetryBackoffTest, DoublesUpToTheLimitAndStartsOverAfterAReset) {
    game::RetryBackoff backoff;
    std::vector<milliseconds> delays;
    for (std::size_t i = 0; i < kBackoff.size(); ++i) delays.push_back(backoff.Next());
    EXPECT_EQ(delays, kBackoff);
    backoff.Reset();
    EXPECT_EQ(backoff.Next(), 1000ms);
    EXPECT_EQ(backoff.Next(), 2000ms);
}

}  // namespace
}  // namespace ads_test
