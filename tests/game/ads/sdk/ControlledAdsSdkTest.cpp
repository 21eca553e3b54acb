/*
 * Tests the hand-driven SDK double that other ad tests rely on. It records calls and leaves loads
 * pending until a test completes, fails or cancels them, or has told it to fail loads inside the
 * call. Results are delivered on whichever thread fires them, so the tests cover both the caller's
 * thread and separate ones. Inbox gathers the results together with the thread each arrived on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/ads/sdk/Inbox.h"
#include "tests/support/ControlledAdsSdk.h"

namespace game::ads::sdk {
namespace {

using ads_sdk_test::Inbox;
using namespace std::chrono_literals;

// The extra gives the tests something to look for in the recorded requests.
AdRequest NonPersonalised() { return AdRequest::Builder().AddExtra("npa", "1").Build(); }

// Holds the ad through the base interface, so loads of different ad types can share one inbox. A
// failed load leaves the ad null and sets the error.
struct Result {
    std::shared_ptr<IFullScreenAd> ad;
    std::optional<AdError> error;
};

// The callback keeps a reference to the inbox, so the inbox must outlive any delivery. The typed
// pointer converts to the base interface when it is pushed.
template <class Ad>
AdLoadCallback<Ad> Into(Inbox<Result>& inbox) {
    return [&inbox](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
        inbox.Push({std::move(ad), std::move(error)});
    };
}

const AdError kNoFill(AdErrorCode::NoFill, "nothing to show");

TEST(ControlledAdsSdkTest, RecordsCallsAndRequestsAndAnswersNothingByItself) {
    ControlledAdsSdk sdk;
    RequestConfiguration configuration;
    configuration.maxAdContentRating = MaxAdContentRating::G;
    configuration.tagForChildDirectedTreatment = TagForChildDirectedTreatment::Yes;
    // Set before the loads, because each request record is checked below for carrying this
    // configuration.
    sdk.SetRequestConfiguration(configuration);
    bool initialized = false;
    sdk.Initialize([&](const InitializationStatus&) { initialized = true; });
    auto banner = sdk.CreateBannerView("b1", AdSize::Banner(), AdPosition::Top);
    banner->Load(NonPersonalised());
    banner->Hide();
    banner->SetPosition(AdPosition::Center);
    Inbox<Result> loads;
    sdk.LoadInterstitial("i1", NonPersonalised(), Into<IInterstitialAd>(loads));
    sdk.LoadRewarded("r1", NonPersonalised(), Into<IRewardedAd>(loads));

    // The log keeps call order across the SDK and its banners, and it includes calls that were
    // never answered. The 320x50 comes from AdSize::Banner().
    EXPECT_EQ(sdk.CallTexts(), (std::vector<std::string>{
                                   "SetRequestConfiguration",
                                   "Initialize",
                                   "CreateBannerView b1 320x50 Top",
                                   "Banner.Load b1",
                                   "Banner.Hide b1",
                                   "Banner.SetPosition b1 Center",
                                   "LoadInterstitial i1",
                                   "LoadRewarded r1",
                               }));
    // The banner load counts as a request like the two full-screen loads; creating the banner view
    // does not.
    ASSERT_EQ(sdk.Requests().size(), 3u);
    for (const auto& record : sdk.Requests()) {
        EXPECT_EQ(record.request.Extra("npa"), "1");
        EXPECT_EQ(record.configuration, configuration);
    }
    EXPECT_FALSE(initialized);
    EXPECT_EQ(loads.Size(), 0u);
    EXPECT_EQ(sdk.PendingLoads().size(), 3u);
    EXPECT_EQ(sdk.PendingInitializations(), 1u);
    auto state = sdk.StateOf(*banner);
    EXPECT_FALSE(state.visible);
    EXPECT_EQ(state.position, AdPosition::Center);
    EXPECT_EQ(state.loads, 1);

    sdk.CompleteInitialization();
    EXPECT_TRUE(initialized);
    // The single waiting initialization was used up above, so completing again is an error rather
    // than a silent no-op.
    EXPECT_THROW(sdk.CompleteInitialization(), std::logic_error);
}

TEST(ControlledAdsSdkTest, FiresOnTheCallersThreadWithTheChosenResult) {
    ControlledAdsSdk sdk;
    Inbox<Result> results;
    sdk.LoadInterstitial("i1", NonPersonalised(), Into<IInterstitialAd>(results));
    sdk.LoadInterstitial("i2", NonPersonalised(), Into<IInterstitialAd>(results));

    // The second load is answered first, so the results follow the order in which the test fires
    // them, not the order of the requests: i2 at index 0, then i1 at index 1.
    sdk.FailLoad(sdk.NextPendingLoad("i2"), kNoFill);
    auto ad = sdk.CompleteNextLoad();

    ASSERT_EQ(results.Size(), 2u);
    EXPECT_EQ(results.Values()[0].ad, nullptr);
    EXPECT_EQ(results.Values()[0].error->ToString(), "NoFill: nothing to show");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(results.Values()[1].ad, ad);
    EXPECT_EQ(ad->AdUnitId(), "i1");
    // Delivery happens inside the firing call, which is why the results could be read above
    // without waiting.
    for (auto thread : results.Threads()) EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_TRUE(sdk.PendingLoads().empty());
    try {
        // Asking for a load that is no longer pending throws, and the message names the unit so
        // that a failing test is easy to trace.
        sdk.NextPendingLoad("i1");
        FAIL() << "a finished load was still pending";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "ControlledAdsSdk: no load is pending for unit 'i1'");
    }
}

TEST(ControlledAdsSdkTest, FiresOnAThreadTheTestCreates) {
    ControlledAdsSdk sdk;
    Inbox<Result> results;
    Inbox<std::string> events;
    sdk.LoadRewardedInterstitial("ri", NonPersonalised(), Into<IRewardedInterstitialAd>(results));

    std::thread::id sdkThreadId;
    std::thread sdkThread([&] {
        sdkThreadId = std::this_thread::get_id();
        sdk.CompleteNextLoad();
    });
    // The join also makes it valid to read sdkThreadId here, since it is a plain variable written
    // on the other thread.
    sdkThread.join();
    ASSERT_EQ(results.Size(), 1u);
    EXPECT_EQ(results.Threads()[0], sdkThreadId);
    EXPECT_NE(results.Threads()[0], std::this_thread::get_id());

    // The inbox holds the base interface, so the ad is cast back to reach the Show overload that
    // takes a reward callback.
    auto ad = std::dynamic_pointer_cast<IRewardedInterstitialAd>(results.Values()[0].ad);
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->CanShow());
    ad->FullScreenContentClosed().Subscribe([&] { events.Push("closed"); });
    ad->Show([&](const Reward& reward) { events.Push("earned " + reward.type); });
    // Showing uses the ad up at once, before any close event has been fired.
    EXPECT_FALSE(ad->CanShow());
    EXPECT_TRUE(sdk.StateOf(*ad).hasRewardCallback);

    // The temporary thread is joined in the same statement, so both events have arrived before the
    // checks that follow.
    std::thread([&] {
        EXPECT_TRUE(sdk.FireReward(*ad, {"coins", 5}));
        EXPECT_TRUE(sdk.FireClosed(*ad));
    }).join();
    EXPECT_EQ(events.Values(), (std::vector<std::string>{"earned coins", "closed"}));
    EXPECT_NE(events.Threads()[0], std::this_thread::get_id());
}

TEST(ControlledAdsSdkTest, FailsInsideTheLoadCallWhenAskedTo) {
    ControlledAdsSdk sdk;
    // The count limits the failures to the next two loads; the one after them stays pending as
    // usual.
    sdk.FailLoadsSynchronously(kNoFill, 2);

    // A unit that asks again from inside its failure callback, as the ad units do.
    Inbox<Result> results;
    int depth = 0;
    int deepest = 0;
    // The callback is stored under a name so that it can pass itself on. It captures itself by
    // reference and therefore has to stay alive while a load may still call it.
    AdLoadCallback<IInterstitialAd> retry = [&](std::shared_ptr<IInterstitialAd> ad,
                                                std::optional<AdError> error) {
        results.Push({ad, error});
        ++depth;
        // Load 1 fails and raises depth to 1; its retry, load 2, fails inside that and raises it
        // to 2. Load 3 returns without a callback, and depth unwinds to 0.
        deepest = std::max(deepest, depth);
        sdk.LoadInterstitial("i1", NonPersonalised(), retry);
        --depth;
    };
    sdk.LoadInterstitial("i1", NonPersonalised(), retry);

    // Both failures ran before the first call returned, one inside the other; the third load
    // waits for the test.
    EXPECT_EQ(results.Size(), 2u);
    EXPECT_EQ(deepest, 2);
    for (const auto& result : results.Values()) EXPECT_EQ(result.error, kNoFill);
    for (auto thread : results.Threads()) EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(sdk.PendingLoads().size(), 1u);
    // Loads that fail inside the call are recorded as requests too: two failed and one pending.
    EXPECT_EQ(sdk.Requests().size(), 3u);

    // Every load, banners too, until stopped.
    sdk.FailLoadsSynchronously(kNoFill);
    auto banner = sdk.CreateBannerView("b1", AdSize::Banner(), AdPosition::Bottom);
    std::vector<std::string> bannerEvents;
    banner->FailedToLoad().Subscribe(
        [&](const AdError& e) { bannerEvents.push_back(e.ToString()); });
    banner->Load(NonPersonalised());
    banner->Load(NonPersonalised());
    EXPECT_EQ(bannerEvents.size(), 2u);
    sdk.StopFailingSynchronously();
    banner->Load(NonPersonalised());
    EXPECT_EQ(bannerEvents.size(), 2u);
    // The pending ones are the third i1 load from above and the banner load made after failing was
    // stopped.
    EXPECT_EQ(sdk.PendingLoads().size(), 2u);
    // A negative count is rejected when it is passed explicitly.
    EXPECT_THROW(sdk.FailLoadsSynchronously(kNoFill, -2), std::invalid_argument);
}

TEST(ControlledAdsSdkTest, NothingIsDeliveredAfterDestroyOrCancel) {
    ControlledAdsSdk sdk;
    Inbox<Result> results;
    AdLoadId cancelled = sdk.LoadInterstitial("i1", NonPersonalised(),
                                              Into<IInterstitialAd>(results));
    sdk.LoadInterstitial("i2", NonPersonalised(), Into<IInterstitialAd>(results));
    sdk.CancelLoad(cancelled);
    // Cancelling removes the load, so its id can't be completed any more.
    EXPECT_THROW(sdk.CompleteLoad(cancelled), std::logic_error);

    // With i1 cancelled, the next pending load is i2.
    auto ad = sdk.CompleteNextLoad();
    ASSERT_NE(ad, nullptr);
    int events = 0;
    ad->FullScreenContentClosed().Subscribe([&] { ++events; });
    ad->FullScreenContentFailed().Subscribe([&](const AdError&) { ++events; });
    ad->Destroy();
    EXPECT_FALSE(ad->CanShow());
    // Firing on a destroyed ad is allowed but reports false, and the subscribed handlers are not
    // called.
    EXPECT_FALSE(sdk.FireClosed(*ad));
    EXPECT_FALSE(sdk.FireFailedToShow(*ad, kNoFill));
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(sdk.StateOf(*ad).destroyed);

    auto banner = sdk.CreateBannerView("b1", AdSize::Banner(), AdPosition::Top);
    banner->Loaded().Subscribe([&] { ++events; });
    banner->Load(NonPersonalised());
    banner->Destroy();
    // Destroying the banner also takes its unanswered load out of the pending list.
    EXPECT_TRUE(sdk.PendingLoads().empty());
    EXPECT_EQ(events, 0);
    // The one result belongs to i2; the cancelled load produced neither an ad nor an error.
    EXPECT_EQ(results.Size(), 1u);
}

TEST(ControlledAdsSdkTest, CancelWaitsForTheCallbackRunningOnAnotherThread) {
    ControlledAdsSdk sdk;
    Inbox<int> entered;
    // Atomic because it is written on the SDK thread and read here before that thread is joined.
    std::atomic<bool> finished{false};
    AdLoadId id = sdk.LoadInterstitial("i1", NonPersonalised(), [&](auto, auto) {
        entered.Push(1);
        // Keeps the callback busy long enough for CancelLoad to be called meanwhile. If the cancel
        // returned early, finished would still be false.
        std::this_thread::sleep_for(30ms);
        finished = true;
    });
    std::thread sdkThread([&] { sdk.CompleteLoad(id); });
    // Without this wait the cancel could come before the callback had started, and the test would
    // not exercise the overlap.
    ASSERT_TRUE(entered.WaitFor(1));

    sdk.CancelLoad(id);

    EXPECT_TRUE(finished);
    sdkThread.join();
}

TEST(ControlledAdsSdkTest, AnswersQueriesAboutItsOwnAdsOnly) {
    ControlledAdsSdk sdk;
    ControlledAdsSdk other;
    Inbox<Result> results;
    sdk.LoadRewarded("r1", NonPersonalised(), Into<IRewardedAd>(results));
    other.LoadRewarded("r2", NonPersonalised(), Into<IRewardedAd>(results));
    auto ad = sdk.CompleteNextLoad();
    auto foreign = other.CompleteNextLoad();

    EXPECT_EQ(sdk.Ads(), std::vector<std::shared_ptr<IFullScreenAd>>{ad});
    // Overrides the answer of an ad that has loaded, so a test can play one that can't be shown.
    sdk.SetCanShow(*ad, false);
    EXPECT_FALSE(ad->CanShow());
    EXPECT_FALSE(sdk.FireReward(*ad));  // not shown: no reward callback yet
    try {
        // Each double accepts only ads it created. The exception is caught by hand because its
        // text, with the ad type and unit, is checked as well.
        sdk.FireClosed(*foreign);
        FAIL() << "an ad of another double was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "ControlledAdsSdk: the Rewarded ad of unit 'r2' was not created by this SDK");
    }
    auto foreignBanner = other.CreateBannerView("b", AdSize::Banner(), AdPosition::Top);
    // Banners are subject to the same ownership check as full-screen ads.
    EXPECT_THROW(sdk.StateOf(*foreignBanner), std::invalid_argument);
}

TEST(ControlledAdsSdkTest, OnlyTheLatestBannerLoadStaysPending) {
    ControlledAdsSdk sdk;
    auto banner = sdk.CreateBannerView("b1", AdSize::Banner(), AdPosition::Top);
    int loaded = 0;
    banner->Loaded().Subscribe([&] { ++loaded; });
    banner->Load(NonPersonalised());
    // Replaces the first load, which is still pending. Hence one completion and one Loaded event
    // below, while the banner's own counter shows 2 loads.
    banner->Load(NonPersonalised());
    ASSERT_EQ(sdk.PendingLoads().size(), 1u);

    EXPECT_EQ(sdk.CompleteNextLoad(), nullptr);  // a banner load hands out no full-screen ad
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(sdk.StateOf(*banner).loads, 2);
}

TEST(ControlledAdsSdkTest, WaitsForLoadsStartedOnAnotherThread) {
    ControlledAdsSdk sdk;
    // With nothing pending, the wait gives up at its timeout and returns false instead of
    // throwing.
    EXPECT_FALSE(sdk.WaitForPendingLoads(1, 1ms));
    std::thread unitThread([&] {
        std::this_thread::sleep_for(10ms);
        // The callback can be null here because this load is never completed.
        sdk.LoadInterstitial("i1", NonPersonalised(), nullptr);
    });
    EXPECT_TRUE(sdk.WaitForPendingLoads(1, 5s));
    unitThread.join();
    EXPECT_EQ(sdk.PendingLoads()[0].record.adUnitId, "i1");
}

}  // namespace
}  // namespace game::ads::sdk
