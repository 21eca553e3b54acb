/*
 * Puts a simulated ads SDK through loads, shows, banners, initialization and shutdown, and checks
 * what it reports and in what order. Most tests build the SDK with zero delays, hand it callbacks
 * that push into an Inbox, and wait on that inbox, because answers come on the SDK's worker
 * thread. Inboxes and other captured locals have to outlive the deliveries that refer to them, so
 * a test waits for its answers, or drains the worker, before it ends. One test swaps the worker
 * for a queued delivery whose clock it moves by hand, which lets it assert exact moments.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "game/ads/sdk/Delivery.h"
#include "game/ads/sdk/SimulatedAdsSdk.h"
#include "tests/game/ads/sdk/Inbox.h"

namespace game::ads::sdk {
namespace {

using ads_sdk_test::Inbox;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

AdRequest NonPersonalised() { return AdRequest::Builder().AddExtra("npa", "1").Build(); }

RequestConfiguration ForChildren() {
    RequestConfiguration configuration;
    configuration.maxAdContentRating = MaxAdContentRating::G;
    configuration.tagForChildDirectedTreatment = TagForChildDirectedTreatment::Yes;
    configuration.tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Yes;
    configuration.testDeviceIds = {"device-1"};
    return configuration;
}

// Zero delays make answers due at once, but they still arrive on the worker, so callers have to
// wait for them. The fixed default seed makes outcomes under a partial fill rate repeat from run
// to run.
SimulatedAdsSdk::Options Quick(std::uint64_t seed = 1) {
    SimulatedAdsSdk::Options options;
    options.seed = seed;
    options.initializationDelay = 0ms;
    options.loadDelay = 0ms;
    return options;
}

// One load's answer kept as a value, so that the test thread can look at it after the callback has
// returned. Either the ad or the error is set, not both.
template <class Ad>
struct Loaded {
    std::shared_ptr<Ad> ad;
    std::optional<AdError> error;
};

// Holds the inbox by reference, so the inbox must live until the load has answered or the SDK is
// gone.
template <class Ad>
AdLoadCallback<Ad> Into(Inbox<Loaded<Ad>>& inbox) {
    return [&inbox](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
        inbox.Push({std::move(ad), std::move(error)});
    };
}

// Waits until the worker has got past everything posted before: a load posted now, with the
// same delay as the loads under test, is answered after all of them.
void Drain(SimulatedAdsSdk& sdk) {
    // An error serves as well as an ad here, since only the arrival counts; draining therefore
    // works at a fill rate of 0 too.
    Inbox<Loaded<IInterstitialAd>> drained;
    sdk.LoadInterstitial("drain", AdRequest(), Into(drained));
    // Inside a helper, ASSERT returns from the helper alone: a failed drain is recorded and the
    // calling test goes on.
    ASSERT_TRUE(drained.WaitFor(1));
}

// Keeps the worker busy inside a callback until released (at the latest when it goes out of
// scope), so that what a test posts meanwhile is all in flight at once, whatever the timing.
class WorkerBlocker {
public:
    // The callback runs on the worker and parks in released_.WaitFor, which holds up the
    // deliveries behind it. Waiting for entered_ means that the worker is already parked when the
    // constructor returns, so whatever the test posts next queues up.
    explicit WorkerBlocker(SimulatedAdsSdk& sdk) {
        sdk.LoadInterstitial("blocker", AdRequest(), [this](auto, auto) {
            entered_.Push(1);
            released_.WaitFor(1);
            left_.Push(1);
        });
        EXPECT_TRUE(entered_.WaitFor(1));
    }
    // The callback uses this object's members, so they must not go before it has left: release
    // first, then wait for left_. Tests declare the blocker after the SDK, so it is destroyed
    // first and the SDK does not try to join a worker that is still parked here.
    ~WorkerBlocker() {
        Release();
        left_.WaitFor(1);
    }
    void Release() {
        // A test may release by hand and the destructor releases again; the size check makes the
        // second call do nothing.
        if (released_.Size() == 0) released_.Push(1);
    }

private:
    Inbox<int> entered_;
    Inbox<int> released_;
    Inbox<int> left_;
};

// Turns the asynchronous load into a blocking one. A failed load is recorded as a test failure and
// the null ad is returned, so the caller still has to expect null.
std::shared_ptr<IInterstitialAd> LoadInterstitial(SimulatedAdsSdk& sdk, const std::string& unit) {
    Inbox<Loaded<IInterstitialAd>> inbox;
    sdk.LoadInterstitial(unit, NonPersonalised(), Into(inbox));
    EXPECT_TRUE(inbox.WaitFor(1));
    auto result = inbox.Values().at(0);
    // The streamed message is evaluated only when the expectation fails, which is just when the
    // error holds a value, so an empty optional is not dereferenced.
    EXPECT_FALSE(result.error.has_value()) << result.error->ToString();
    return result.ad;
}

TEST(SimulatedAdsSdkTest, RecordsEveryRequestWithTheConfigurationInForce) {
    SimulatedAdsSdk sdk(Quick());
    Inbox<Loaded<IInterstitialAd>> early;
    // Posted before any configuration is set. Its record must keep the default configuration
    // although a new one is set right after, because a record holds what was in force at the call.
    sdk.LoadInterstitial("before-configuration", NonPersonalised(), Into(early));
    sdk.SetRequestConfiguration(ForChildren());
    EXPECT_EQ(sdk.GetRequestConfiguration(), ForChildren());

    auto banner = sdk.CreateBannerView("banner", AdSize::Banner(), AdPosition::Top);
    banner->Load(NonPersonalised());
    Inbox<Loaded<IInterstitialAd>> interstitial;
    Inbox<Loaded<IRewardedAd>> rewarded;
    Inbox<Loaded<IRewardedInterstitialAd>> rewardedInterstitial;
    sdk.LoadInterstitial("interstitial", NonPersonalised(), Into(interstitial));
    sdk.LoadRewarded("rewarded", NonPersonalised(), Into(rewarded));
    sdk.LoadRewardedInterstitial("rewarded-interstitial", NonPersonalised(),
                                 Into(rewardedInterstitial));

    // Read without waiting for any answer: a request is recorded when it is made. The count of
    // five also shows that CreateBannerView alone records nothing and that the banner's entry
    // comes from its Load.
    auto requests = sdk.Requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].adUnitId, "before-configuration");
    EXPECT_EQ(requests[0].configuration, RequestConfiguration());
    const std::vector<std::pair<AdKind, std::string>> expected = {
        {AdKind::Banner, "banner"},
        {AdKind::Interstitial, "interstitial"},
        {AdKind::Rewarded, "rewarded"},
        {AdKind::RewardedInterstitial, "rewarded-interstitial"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Entry 0 is the early load, so case i sits at i + 1.
        const auto& record = requests[i + 1];
        SCOPED_TRACE(record.adUnitId);
        EXPECT_EQ(record.kind, expected[i].first);
        EXPECT_EQ(record.adUnitId, expected[i].second);
        EXPECT_EQ(record.request.Extra("npa"), "1");
        EXPECT_EQ(record.configuration.maxAdContentRating, MaxAdContentRating::G);
        EXPECT_EQ(record.configuration.tagForChildDirectedTreatment,
                  TagForChildDirectedTreatment::Yes);
        EXPECT_EQ(record.configuration.tagForUnderAgeOfConsent, TagForUnderAgeOfConsent::Yes);
        EXPECT_EQ(record.configuration.testDeviceIds, std::vector<std::string>{"device-1"});
    }
    // The inboxes must outlive the deliveries.
    EXPECT_TRUE(early.WaitFor(1) && interstitial.WaitFor(1) && rewarded.WaitFor(1) &&
                rewardedInterstitial.WaitFor(1));
}

TEST(SimulatedAdsSdkTest, AnswersOnItsOwnThreadAfterTheConfiguredDelay) {
    SimulatedAdsSdk::Options options = Quick();
    options.initializationDelay = 40ms;
    options.loadDelay = 100ms;
    SimulatedAdsSdk sdk(options);
    // A delay set for one unit replaces the SDK-wide 100 ms for that unit alone.
    sdk.SetUnitBehaviour("fast", {.loadDelay = 0ms});

    // Taken before the calls, so the elapsed times below are lower bounds that a slow machine can
    // only exceed. The slow load is posted first but due 100 ms later, so the order "fast", "slow"
    // shows that due time decides and not posting order.
    const auto start = Clock::now();
    Inbox<InitializationStatus> initialized;
    sdk.Initialize([&](const InitializationStatus& status) { initialized.Push(status); });
    Inbox<std::string> order;
    sdk.LoadInterstitial("slow", AdRequest(), [&](auto, auto) { order.Push("slow"); });
    sdk.LoadInterstitial("fast", AdRequest(), [&](auto, auto) { order.Push("fast"); });

    ASSERT_TRUE(initialized.WaitFor(1));
    EXPECT_GE(Clock::now() - start, 40ms);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_TRUE(initialized.Values()[0].adapters.at("simulated").ready);
    ASSERT_TRUE(order.WaitFor(2));
    EXPECT_GE(Clock::now() - start, 100ms);
    EXPECT_EQ(order.Values(), (std::vector<std::string>{"fast", "slow"}));

    for (const auto& threads : {initialized.Threads(), order.Threads()}) {
        for (auto thread : threads) {
            EXPECT_EQ(thread, sdk.WorkerThreadId());
            EXPECT_NE(thread, std::this_thread::get_id());
        }
    }
}

// The fill rate of a table of cases: what share of 64 loads of one unit bring an ad.
// A headless run's set-up: nothing arrives until the run's clock reaches the delay, and then
// on the thread that moves the clock, the reward too counted on that clock.
TEST(SimulatedAdsSdkTest, OnAQueuedDeliveryAnswersWhenTheDriversClockComesDue) {
    auto clock = std::make_shared<QueuedDelivery>();
    SimulatedAdsSdk::Options options;  // 100 ms to initialise, 250 ms a load
    options.rewardAfter = 5s;
    auto sdk = std::make_unique<SimulatedAdsSdk>(options, clock);
    // Plain vectors are enough here: the callbacks run on the thread that advances the clock, so
    // nothing is shared between threads.
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    auto note = [&](std::string event) {
        events.push_back(std::move(event));
        threads.push_back(std::this_thread::get_id());
    };
    std::shared_ptr<IRewardedAd> ad;
    auto load = [&] {
        sdk->LoadRewarded("shop", NonPersonalised(), [&](auto loaded, auto) {
            ad = loaded;
            note("loaded");
        });
    };
    sdk->Initialize([&](const InitializationStatus&) { note("initialized"); });
    load();
    // One millisecond short of the initialization delay, so nothing may have run yet.
    clock->AdvanceTo(99ms);
    EXPECT_TRUE(events.empty());
    clock->AdvanceTo(100ms);
    EXPECT_EQ(events, std::vector<std::string>{"initialized"});
    // AdvanceTo takes an absolute time. The load was posted at 0 with a delay of 250 ms, so it
    // falls due exactly now, and a delivery due at the very moment the clock reaches is run.
    clock->AdvanceTo(250ms);
    ASSERT_NE(ad, nullptr);
    for (auto thread : threads) EXPECT_EQ(thread, std::this_thread::get_id());

    // With rewardAfter at 5 s, a card open for 4 s earns nothing, while one open for exactly 5 s
    // earns the reward: the limit itself counts.
    for (auto open : {4s, 5s}) {
        SCOPED_TRACE(open.count());
        events.clear();
        ad->FullScreenContentClosed().Subscribe([&] { note("closed"); });
        ad->Show([&](const Reward&) { note("reward"); });
        clock->AdvanceBy(open);
        ASSERT_TRUE(sdk->CloseCard());
        EXPECT_TRUE(events.empty());
        // CloseCard has only queued the events. Advancing by zero runs what is already due without
        // moving the time, and the reward comes before the close.
        clock->AdvanceBy(0ms);
        const std::vector<std::string> expected =
            open < 5s ? std::vector<std::string>{"closed"}
                      : std::vector<std::string>{"reward", "closed"};
        EXPECT_EQ(events, expected);
        // A shown ad cannot be shown again, so each round ends by loading the next one; the
        // callback replaces ad once 250 ms have passed.
        load();
        clock->AdvanceBy(250ms);
    }

    // Leaves a load pending on purpose. The clock outlives the SDK here, so a delivery left in its
    // queue could still call back into an SDK that is gone.
    load();
    sdk.reset();
    EXPECT_EQ(clock->Pending(), 0u) << "the SDK stops its delivery when it goes";
}

TEST(SimulatedAdsSdkTest, FillRateDecidesHowManyLoadsBringAnAd) {
    struct Case {
        double fillRate;
        int minFilled;
        int maxFilled;
    };
    // Rates 0 and 1 allow no tolerance. At 0.5, 64 loads bring 32 ads on average with a standard
    // deviation of 4 (the root of 64 * 0.25), so 16 to 48 is four deviations to either side, and
    // the fixed seed keeps the count the same in each run.
    for (const Case& c : {Case{0.0, 0, 0}, Case{1.0, 64, 64}, Case{0.5, 16, 48}}) {
        SCOPED_TRACE(c.fillRate);
        SimulatedAdsSdk::Options options = Quick(7);
        options.fillRate = c.fillRate;
        SimulatedAdsSdk sdk(options);
        Inbox<Loaded<IInterstitialAd>> inbox;
        for (int i = 0; i < 64; ++i) sdk.LoadInterstitial("unit", AdRequest(), Into(inbox));
        ASSERT_TRUE(inbox.WaitFor(64));
        int filled = 0;
        for (const auto& result : inbox.Values()) {
            EXPECT_NE(result.ad != nullptr, result.error.has_value());  // exactly one of them
            if (result.ad) {
                ++filled;
                EXPECT_EQ(result.ad->AdUnitId(), "unit");
                EXPECT_TRUE(result.ad->CanShow());
            } else {
                EXPECT_EQ(result.error->ToString(), "NoFill: no ad available for unit 'unit'");
            }
        }
        EXPECT_GE(filled, c.minFilled);
        EXPECT_LE(filled, c.maxFilled);
    }
}

TEST(SimulatedAdsSdkTest, OutcomesFollowTheSeedAndTheUnitAlone) {
    // The n-th load of a unit ends the same way whatever other units do in between.
    auto outcomes = [](std::uint64_t seed, bool withOtherUnit) {
        SimulatedAdsSdk::Options options = Quick(seed);
        options.fillRate = 0.5;
        SimulatedAdsSdk sdk(options);
        Inbox<Loaded<IInterstitialAd>> inbox;
        Inbox<Loaded<IInterstitialAd>> other;
        // The loads of "unit" share one delay and are answered in the order they were posted, so
        // character n of the pattern is the outcome of its n-th load, with or without the other
        // unit's loads in between.
        for (int i = 0; i < 32; ++i) {
            sdk.LoadInterstitial("unit", AdRequest(), Into(inbox));
            if (withOtherUnit) sdk.LoadInterstitial("other", AdRequest(), Into(other));
        }
        EXPECT_TRUE(inbox.WaitFor(32));
        // Both inboxes are waited for, since the callbacks refer to them and they are destroyed
        // before the SDK, which was declared first.
        EXPECT_TRUE(other.WaitFor(withOtherUnit ? 32 : 0));
        std::string pattern;
        for (const auto& result : inbox.Values()) pattern += result.ad ? '+' : '-';
        return pattern;
    };
    const std::string first = outcomes(42, false);
    EXPECT_EQ(outcomes(42, true), first);
    // Both seeds are constants, so this comparison comes out the same in each run and cannot fail
    // by chance now and then.
    EXPECT_NE(outcomes(43, false), first);
}

TEST(SimulatedAdsSdkTest, ForcedErrorsAndBadUnitIdsFailTheLoad) {
    SimulatedAdsSdk sdk(Quick());
    const AdError offline(AdErrorCode::Network, "offline");
    sdk.SetUnitBehaviour("broken", {.loadError = offline});

    Inbox<Loaded<IRewardedAd>> broken;
    Inbox<Loaded<IRewardedAd>> empty;
    Inbox<Loaded<IRewardedAd>> fine;
    sdk.LoadRewarded("broken", AdRequest(), Into(broken));
    // An empty id is not refused at the call; the error comes through the callback like any other
    // failed load, so a caller needs only one path for failures.
    sdk.LoadRewarded("", AdRequest(), Into(empty));
    sdk.LoadRewarded("fine", AdRequest(), Into(fine));
    ASSERT_TRUE(broken.WaitFor(1) && empty.WaitFor(1) && fine.WaitFor(1));

    EXPECT_EQ(broken.Values()[0].ad, nullptr);
    EXPECT_EQ(broken.Values()[0].error, offline);
    EXPECT_EQ(empty.Values()[0].error->ToString(), "InvalidRequest: the ad unit id is empty");
    ASSERT_NE(fine.Values()[0].ad, nullptr);
    EXPECT_EQ(fine.Values()[0].ad->Kind(), AdKind::Rewarded);
}

TEST(SimulatedAdsSdkTest, RejectsOptionsOutsideTheirRange) {
    SimulatedAdsSdk::Options badRate = Quick();
    badRate.fillRate = 1.5;
    // The braces matter: as a statement, SimulatedAdsSdk(badRate) would declare a new
    // default-constructed variable named badRate instead of passing the options.
    EXPECT_THROW(SimulatedAdsSdk{badRate}, std::invalid_argument);
    SimulatedAdsSdk::Options badDelay = Quick();
    badDelay.loadDelay = -1ms;
    EXPECT_THROW(SimulatedAdsSdk{badDelay}, std::invalid_argument);

    SimulatedAdsSdk sdk(Quick());
    // Written as a try block because the message is checked as well: it has to name the call, the
    // unit, the value and the allowed range.
    try {
        sdk.SetUnitBehaviour("u1", {.fillRate = -0.5});
        FAIL() << "a negative fill rate was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "SimulatedAdsSdk::SetUnitBehaviour('u1'): fillRate -0.500000 is outside "
                     "[0, 1]");
    }
}

TEST(SimulatedAdsSdkTest, ShownInterstitialIsAClosableTestCard) {
    SimulatedAdsSdk sdk(Quick());
    auto ad = LoadInterstitial(sdk, "level-end");
    ASSERT_NE(ad, nullptr);
    Inbox<int> closed;
    ad->FullScreenContentClosed().Subscribe([&] { closed.Push(1); });
    EXPECT_FALSE(sdk.CurrentCard().has_value());
    EXPECT_FALSE(sdk.CardShowing());

    // The card goes up within the call, so it can be read on the next line without waiting for the
    // worker.
    ad->Show();

    auto card = sdk.CurrentCard();
    ASSERT_TRUE(card.has_value());
    EXPECT_TRUE(sdk.CardShowing());
    EXPECT_EQ(card->kind, AdKind::Interstitial);
    EXPECT_EQ(card->adUnitId, "level-end");
    EXPECT_EQ(card->label, "Advertisement \u2014 test card");
    EXPECT_FALSE(card->offersReward);
    EXPECT_FALSE(ad->CanShow());

    // Closable at once: no minimum time on screen.
    EXPECT_TRUE(sdk.CloseCard());
    EXPECT_FALSE(sdk.CurrentCard().has_value());
    EXPECT_FALSE(sdk.CardShowing());
    // The card came down inside CloseCard, but the closed event is delivered by the worker and has
    // to be waited for.
    ASSERT_TRUE(closed.WaitFor(1));
    EXPECT_EQ(closed.Threads()[0], sdk.WorkerThreadId());
    EXPECT_FALSE(sdk.CloseCard());

    // A shown ad is used up.
    Inbox<AdError> failed;
    ad->FullScreenContentFailed().Subscribe([&](const AdError& e) { failed.Push(e); });
    // A second show does not throw. It reports AlreadyShown through the failure event, puts no
    // card up and sends no second closed event.
    ad->Show();
    ASSERT_TRUE(failed.WaitFor(1));
    EXPECT_EQ(failed.Values()[0].Code(), AdErrorCode::AlreadyShown);
    EXPECT_FALSE(sdk.CurrentCard().has_value());
    EXPECT_EQ(closed.Size(), 1u);
}

TEST(SimulatedAdsSdkTest, RewardIsEarnedOnlyByACardLeftOpenLongEnough) {
    struct Case {
        std::chrono::milliseconds rewardAfter;
        std::vector<std::string> events;
    };
    // With 0 ms any time on screen earns the reward; an hour cannot pass during the test, so there
    // only the close is reported. The reward has to come before the close.
    for (const Case& c : {Case{0ms, {"reward reward x1", "closed"}}, Case{1h, {"closed"}}}) {
        SCOPED_TRACE(c.rewardAfter.count());
        SimulatedAdsSdk::Options options = Quick();
        options.rewardAfter = c.rewardAfter;
        SimulatedAdsSdk sdk(options);
        Inbox<Loaded<IRewardedAd>> loaded;
        sdk.LoadRewarded("shop", NonPersonalised(), Into(loaded));
        ASSERT_TRUE(loaded.WaitFor(1));
        auto ad = loaded.Values()[0].ad;
        ASSERT_NE(ad, nullptr);
        Inbox<std::string> events;
        ad->FullScreenContentClosed().Subscribe([&] { events.Push("closed"); });

        ad->Show([&](const Reward& reward) {
            events.Push(reward.type + " reward x" + std::to_string(reward.amount));
        });
        ASSERT_TRUE(sdk.CurrentCard().has_value());
        EXPECT_TRUE(sdk.CurrentCard()->offersReward);
        ASSERT_TRUE(sdk.CloseCard());

        ASSERT_TRUE(events.WaitFor(c.events.size()));
        // Reaching the expected count does not rule out one event too many. Draining lets the
        // worker pass everything posted by the close, so the comparison that follows is exact.
        Drain(sdk);
        EXPECT_EQ(events.Values(), c.events);
    }
}

TEST(SimulatedAdsSdkTest, ShowFailsWhileAnotherCardIsUpOrWhenTheUnitIsSetToFail) {
    SimulatedAdsSdk sdk(Quick());
    const AdError refused(AdErrorCode::Internal, "renderer unavailable");
    // A show error leaves loading alone, so this unit still brings an ad below and fails only when
    // it is shown.
    sdk.SetUnitBehaviour("refusing", {.showError = refused});
    auto first = LoadInterstitial(sdk, "first");
    auto second = LoadInterstitial(sdk, "second");
    auto refusing = LoadInterstitial(sdk, "refusing");
    Inbox<AdError> failures;
    second->FullScreenContentFailed().Subscribe([&](const AdError& e) { failures.Push(e); });
    refusing->FullScreenContentFailed().Subscribe([&](const AdError& e) { failures.Push(e); });

    first->Show();
    second->Show();
    ASSERT_TRUE(failures.WaitFor(1));
    EXPECT_EQ(failures.Values()[0].ToString(),
              "AnotherAdShowing: an ad of unit 'first' is showing");
    EXPECT_EQ(sdk.CurrentCard()->adUnitId, "first");
    EXPECT_TRUE(sdk.CardShowing()) << "a refused show leaves the card up";

    // The first card has to come down before this show; otherwise it would fail with
    // AnotherAdShowing and the unit's own error would not be seen.
    ASSERT_TRUE(sdk.CloseCard());
    refusing->Show();
    ASSERT_TRUE(failures.WaitFor(2));
    EXPECT_EQ(failures.Values()[1], refused);
    EXPECT_FALSE(sdk.CurrentCard().has_value());
}

TEST(SimulatedAdsSdkTest, BannerStartsVisibleAndReportsItsStateAndLoads) {
    SimulatedAdsSdk sdk(Quick());
    sdk.SetUnitBehaviour("broken", {.loadError = AdError(AdErrorCode::NoFill, "none")});
    auto banner = sdk.CreateBannerView("menu", AdSize::Banner(), AdPosition::Top);
    auto broken = sdk.CreateBannerView("broken", AdSize::Banner(), AdPosition::Bottom);
    Inbox<std::string> events;
    banner->Loaded().Subscribe([&] { events.Push("menu loaded"); });
    broken->FailedToLoad().Subscribe([&](const AdError& e) { events.Push(e.ToString()); });

    // The states are listed in order of creation, and a banner counts as visible before it has
    // loaded anything.
    auto states = sdk.Banners();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states[0].visible);
    EXPECT_FALSE(states[0].loaded);

    banner->Hide();
    banner->Load(NonPersonalised());
    // Both loads have the same delay, so their answers arrive in posting order and the event list
    // can be compared as a whole.
    broken->Load(NonPersonalised());
    ASSERT_TRUE(events.WaitFor(2));
    EXPECT_EQ(events.Values(), (std::vector<std::string>{"menu loaded", "NoFill: none"}));

    banner->SetPosition(AdPosition::BottomRight);
    // 42 is not a position of the enum. The call throws and leaves the BottomRight set just before
    // in place, as the state read next confirms.
    EXPECT_THROW(banner->SetPosition(static_cast<AdPosition>(42)), std::out_of_range);
    states = sdk.Banners();
    EXPECT_FALSE(states[0].visible);  // hidden before its load: stays hidden once loaded
    EXPECT_TRUE(states[0].loaded);
    EXPECT_EQ(states[0].position, AdPosition::BottomRight);
    EXPECT_FALSE(states[1].loaded);
    banner->Show();
    EXPECT_TRUE(sdk.Banners()[0].visible);

    broken->Destroy();
    ASSERT_EQ(sdk.Banners().size(), 1u);
    EXPECT_EQ(sdk.Banners()[0].adUnitId, "menu");
}

TEST(SimulatedAdsSdkTest, OnlyTheLatestBannerLoadAnswers) {
    SimulatedAdsSdk sdk(Quick());
    auto banner = sdk.CreateBannerView("menu", AdSize::Banner(), AdPosition::Top);
    Inbox<int> loaded;
    banner->Loaded().Subscribe([&] { loaded.Push(1); });
    // Holds the worker so that both loads are in flight together. Without it the first could be
    // answered before the second was made, and two events would then be right.
    WorkerBlocker blocker(sdk);
    banner->Load(NonPersonalised());
    banner->Load(NonPersonalised());
    blocker.Release();
    Drain(sdk);
    EXPECT_EQ(loaded.Size(), 1u);
}

TEST(SimulatedAdsSdkTest, NothingArrivesAfterDestroyOrCancelWhileALoadIsInFlight) {
    SimulatedAdsSdk sdk(Quick());
    Inbox<std::string> events;
    // With the worker parked, the loads below are certain to be unanswered when they are destroyed
    // or cancelled; without it the answers could win the race.
    WorkerBlocker blocker(sdk);

    auto banner = sdk.CreateBannerView("menu", AdSize::Banner(), AdPosition::Top);
    banner->Loaded().Subscribe([&] { events.Push("banner loaded"); });
    banner->Load(NonPersonalised());
    banner->Destroy();
    banner->Load(NonPersonalised());  // ignored once destroyed

    AdLoadId load = sdk.LoadInterstitial("level-end", NonPersonalised(),
                                         [&](auto, auto) { events.Push("interstitial"); });
    sdk.CancelLoad(load);
    sdk.CancelLoad(load);  // a second cancel is harmless

    // That nothing arrives cannot be waited for. Instead the worker is released and drained, after
    // which an event that was still going to come would already be in the inbox.
    blocker.Release();
    Drain(sdk);
    EXPECT_EQ(events.Size(), 0u);
}

TEST(SimulatedAdsSdkTest, DestroyingAShowingAdTakesItsCardDownWithoutAClosedEvent) {
    SimulatedAdsSdk sdk(Quick());
    auto ad = LoadInterstitial(sdk, "level-end");
    Inbox<int> closed;
    ad->FullScreenContentClosed().Subscribe([&] { closed.Push(1); });
    ad->Show();
    ASSERT_TRUE(sdk.CurrentCard().has_value());

    // Takes the card down within the call, as CloseCard does, but posts no closed event; the drain
    // below gives a stray one time to show up.
    ad->Destroy();

    EXPECT_FALSE(sdk.CurrentCard().has_value());
    EXPECT_FALSE(sdk.CardShowing());
    EXPECT_FALSE(sdk.CloseCard());
    EXPECT_FALSE(ad->CanShow());
    Drain(sdk);
    EXPECT_EQ(closed.Size(), 0u);
}

TEST(SimulatedAdsSdkTest, DestroyWaitsForAnEventAlreadyRunningOnTheWorker) {
    SimulatedAdsSdk sdk(Quick());
    auto banner = sdk.CreateBannerView("menu", AdSize::Banner(), AdPosition::Top);
    Inbox<int> entered;
    std::atomic<bool> finished{false};
    // The sleep keeps the handler running while the test calls Destroy. If Destroy returned
    // without waiting for it, finished would still be false at the check.
    banner->Loaded().Subscribe([&] {
        entered.Push(1);
        std::this_thread::sleep_for(30ms);
        finished = true;
    });
    banner->Load(NonPersonalised());
    ASSERT_TRUE(entered.WaitFor(1));

    banner->Destroy();

    EXPECT_TRUE(finished);
}

TEST(SimulatedAdsSdkTest, CallbacksMayCallStraightBackIntoTheSdk) {
    // What an ad unit does on a failed load: ask again from inside the callback.
    SimulatedAdsSdk::Options options = Quick();
    options.fillRate = 0.0;
    SimulatedAdsSdk sdk(options);
    Inbox<int> attempts;
    // Declared before it is assigned so that the lambda can name it. The lambda refers to this
    // variable, which therefore has to live until the last attempt has run.
    std::function<void(std::shared_ptr<IInterstitialAd>, std::optional<AdError>)> retry;
    retry = [&](std::shared_ptr<IInterstitialAd>, std::optional<AdError>) {
        attempts.Push(1);
        // Calls the SDK on its own worker from inside a callback, which would hang if the SDK held
        // a non-recursive lock around callbacks that loading takes too. At a fill rate of 0 each
        // attempt fails: the first two ask again, the third stops.
        if (attempts.Size() < 3) sdk.LoadInterstitial("unit", NonPersonalised(), retry);
    };
    sdk.LoadInterstitial("unit", NonPersonalised(), retry);
    ASSERT_TRUE(attempts.WaitFor(3));
    // The third push wakes the test while that callback may still be running; the drain waits
    // until the worker has left it, so the locals it uses are not destroyed under it.
    Drain(sdk);
    EXPECT_EQ(attempts.Size(), 3u);
}

TEST(SimulatedAdsSdkTest, ACallbackThatThrowsIsLoggedAndTheWorkerCarriesOn) {
    // Declared before the SDK and so destroyed after it: the capture is in place for as long as
    // the worker can log.
    engine::LogCapture log;
    SimulatedAdsSdk sdk(Quick());
    sdk.LoadInterstitial("unit", AdRequest(),
                         [](auto, auto) { throw std::runtime_error("unit handler broke"); });
    // That the drain is answered at all shows that the worker survived. An exception leaving a
    // thread's function would end the whole process through std::terminate.
    Drain(sdk);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "Ads SDK: a callback raised an exception: unit handler broke"});
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
}

TEST(SimulatedAdsSdkTest, DestructionJoinsTheWorkerAndDropsWhatIsInFlight) {
    auto alive = std::make_shared<int>(0);
    // The token is moved into the slow load's callback below, which then is its only owner, so
    // watch expires exactly when that callback is destroyed.
    std::weak_ptr<int> watch = alive;
    std::atomic<int> callbacks{0};
    // Declared outside the block so that both outlive the SDK and can be used after it has gone.
    std::shared_ptr<IInterstitialAd> survivor;
    std::shared_ptr<IBannerView> banner;
    {
        SimulatedAdsSdk::Options options = Quick();
        options.initializationDelay = std::chrono::hours(1);
        SimulatedAdsSdk sdk(options);
        survivor = LoadInterstitial(sdk, "kept");
        sdk.SetUnitBehaviour("slow", {.loadDelay = std::chrono::hours(1)});
        // This load, the banner's load and the initialization are each due in an hour, so all
        // three are pending when the block ends. A destructor that waited for them would hang the
        // test.
        sdk.LoadInterstitial("slow", AdRequest(),
                             [&callbacks, alive = std::move(alive)](auto, auto) { ++callbacks; });
        banner = sdk.CreateBannerView("slow", AdSize::Banner(), AdPosition::Top);
        banner->Loaded().Subscribe([&callbacks] { ++callbacks; });
        banner->Load(AdRequest());
        sdk.Initialize([&callbacks](const InitializationStatus&) { ++callbacks; });
    }  // must return at once, not after the hour
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(watch.expired()) << "a dropped callback was not released";

    // What the SDK handed out stays safe to use; it just does nothing.
    EXPECT_FALSE(survivor->CanShow());
    survivor->Show();
    survivor->Destroy();
    banner->Load(AdRequest());
    banner->Show();
    banner->Destroy();
}

}  // namespace
}  // namespace game::ads::sdk
