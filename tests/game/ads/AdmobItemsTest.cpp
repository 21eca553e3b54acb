/*
 * Drives the four kinds of ad unit against a controlled SDK double, mostly without the manager. A
 * test constructs an item, which starts its first load, completes or fails that load, shows the ad
 * and then fires SDK events from a second thread. Reloads appear in the SDK double as soon as the
 * event has been handled, while show callbacks wait for the dispatcher, so the checks before and
 * after tw.Frame() separate the two. One test goes through the manager, to collect requests from
 * first loads, retries and reloads together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/AdmobBannerItem.h"
#include "game/ads/AdmobInterstitialItem.h"
#include "game/ads/AdmobRewardedInterstitialItem.h"
#include "game/ads/AdmobRewardedItem.h"
#include "game/ads/AdvertisingManager.h"
#include "tests/game/ads/AdsTestFixture.h"

namespace ads_test {
namespace {

using game::AdvertisingPosition;
using game::ads::sdk::AdKind;
using game::ads::sdk::AdPosition;
using game::ads::sdk::AdSize;
using game::ads::sdk::IFullScreenAd;
using game::ads::sdk::MaxAdContentRating;
using game::ads::sdk::TagForChildDirectedTreatment;

// Counts the callbacks of shows and remembers the thread of the last one and what `probe`
// saw when it ran.
struct ShowCallback {
    int calls = 0;
    // A default id belongs to no running thread, so comparing it with the main thread's id fails
    // if the callback has not run.
    std::thread::id thread;
    // May stay empty; the callback tests it first, since calling an empty std::function throws.
    std::function<std::size_t()> probe;
    std::size_t probed = 0;
    // The returned callback captures this, so the ShowCallback must stay alive and in place
    // through every frame in which a show may still report.
    game::AdvertisingItem::Callback Get() {
        return [this] {
            ++calls;
            thread = std::this_thread::get_id();
            // Probing inside the callback records the state at that very moment; a check after the
            // frame could not tell whether the reload came before or after the callback.
            if (probe) probed = probe();
        };
    }
};

// Shares AdsTest's dispatcher, SDK double and retry queue. Items are built in the test bodies, so
// each test decides when they are destroyed.
class AdmobItemsTest : public AdsTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros return void and cannot stand in a function with a
    // result. With no view it returns null, so a caller that dereferences the result relies on a
    // banner having been created.
    std::shared_ptr<game::ads::sdk::IBannerView> OnlyBanner() {
        auto views = sdk->BannerViews();
        EXPECT_EQ(views.size(), 1u);
        return views.empty() ? nullptr : views[0];
    }
};

// ---- banner ----------------------------------------------------------------------------

TEST_F(AdmobItemsTest, ABannerStaysOutOfSightUntilShownAndNeverReportsItsShowDone) {
    game::AdmobBannerItem banner("banner", dispatcher, 0);
    // Comparing the whole list fixes the order and rules out other calls. Hide comes before Load,
    // so the view is already hidden when its ad arrives.
    EXPECT_EQ(sdk->CallTexts(),
              (std::vector<std::string>{"CreateBannerView banner 320x50 Top", "Banner.Hide banner",
                                        "Banner.Load banner"}));
    auto view = OnlyBanner();
    EXPECT_FALSE(banner.IsAvailable());
    CompleteLoadOf("banner");
    EXPECT_TRUE(banner.IsAvailable());
    EXPECT_FALSE(sdk->StateOf(*view).visible) << "a loaded banner shows only when asked";

    ShowCallback done;
    banner.Show(done.Get());
    EXPECT_TRUE(sdk->StateOf(*view).visible);
    // Three frames give a wrongly posted callback the chance to run; without them a count of zero
    // would prove little.
    tw.Frames(3);
    EXPECT_EQ(done.calls, 0);
    EXPECT_EQ(sdk->StateOf(*view).loads, 1) << "no new load follows a banner show";

    banner.Hide();
    EXPECT_FALSE(sdk->StateOf(*view).visible);
}

TEST_F(AdmobItemsTest, AFailedBannerLoadIsLoggedAndNotRetried) {
    game::AdmobBannerItem banner("banner", dispatcher, 0);
    FailLoadOf("banner", AdError(AdErrorCode::NoFill, "nothing to show"));
    EXPECT_EQ(tw.log().Count("AdmobBannerItem NoFill: nothing to show"), 1);
    EXPECT_FALSE(banner.IsAvailable());
    // Nothing pending and no delay posted together show that the unit neither reloaded at once nor
    // queued a retry. Full-screen units differ: a failed interstitial load does queue one.
    EXPECT_TRUE(sdk->PendingLoads().empty());
    EXPECT_TRUE(retries->PostedDelays().empty());

    // The failed banner stays usable: an explicit OnLoad starts a fresh load, and its success
    // makes the banner available again.
    banner.OnLoad();
    CompleteLoadOf("banner");
    EXPECT_TRUE(banner.IsAvailable());
    banner.OnLoad();
    FailLoadOf("banner");
    EXPECT_FALSE(banner.IsAvailable()) << "a failure after a success takes the banner away";
}

TEST_F(AdmobItemsTest, ABannerMovesToTheSdkPositionOfTheSameName) {
    game::AdmobBannerItem banner("banner", dispatcher, 0);
    auto view = OnlyBanner();
    // Order matters for the last row. None leaves the view where the row before put it, so it
    // expects Top because Top was set just before.
    const std::pair<AdvertisingPosition, AdPosition> moves[] = {
        {AdvertisingPosition::Bottom, AdPosition::Bottom},
        {AdvertisingPosition::TopLeft, AdPosition::TopLeft},
        {AdvertisingPosition::TopRight, AdPosition::TopRight},
        {AdvertisingPosition::BottomLeft, AdPosition::BottomLeft},
        {AdvertisingPosition::BottomRight, AdPosition::BottomRight},
        {AdvertisingPosition::Center, AdPosition::Center},
        {AdvertisingPosition::Top, AdPosition::Top},
        {AdvertisingPosition::None, AdPosition::Top},  // stays where it is
    };
    for (const auto& [position, expected] : moves) {
        banner.SetPosition(position);
        EXPECT_EQ(sdk->StateOf(*view).position, expected) << static_cast<int>(position);
    }
    // The catch block is there to compare the message, which EXPECT_THROW would not do. 42 matches
    // no enumerator, and reaching ADD_FAILURE means that nothing was thrown.
    try {
        banner.SetPosition(static_cast<AdvertisingPosition>(42));
        ADD_FAILURE() << "no error for position 42";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(),
                     "AdmobBannerItem.SetPosition: Specified argument was out of the range of "
                     "valid values. Parameter name: advertisingPosition, value 42");
    }
    // The refused value left the view alone: it is still at Top from the end of the table.
    EXPECT_EQ(sdk->StateOf(*view).position, AdPosition::Top);
}

// ---- interstitial ----------------------------------------------------------------------

TEST_F(AdmobItemsTest, AnInterstitialIsDoneWhenItClosesOrFailsToShow) {
    // Both endings must have the same effects for an interstitial, so one body checks them. The
    // SDK double lives across both passes; a separate unit name for each keeps call and load
    // counts from mixing.
    for (bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "closed" : "failed to show");
        const std::string unit = closes ? "closes" : "fails";
        game::AdmobInterstitialItem item(unit, dispatcher, 0);
        EXPECT_EQ(PendingLoadsOf(unit), 1u);
        EXPECT_FALSE(item.IsAvailable());
        auto first = CompleteLoadOf(unit);
        EXPECT_TRUE(item.IsAvailable());

        ShowCallback done;
        // Stored now but evaluated inside the callback, giving the number of loads pending when
        // the main thread ran it.
        done.probe = [&] { return PendingLoadsOf(unit); };
        item.Show(done.Get());
        EXPECT_EQ(CallCount("Interstitial.Show " + unit), 1);
        EXPECT_FALSE(item.IsAvailable()) << "a shown interstitial cannot be shown again";

        OnSdkThread([&] {
            if (closes)
                sdk->FireClosed(*first);
            else
                sdk->FireFailedToShow(*first, AdError(AdErrorCode::AlreadyShown, ""));
        });
        // OnSdkThread joins its thread, so whatever the handler did directly is finished here. The
        // reload is one such thing; the callback is only queued.
        EXPECT_EQ(PendingLoadsOf(unit), 1u) << "the next load starts at once";
        EXPECT_EQ(done.calls, 0) << "the callback waits for the main thread";
        tw.Frame();
        EXPECT_EQ(done.calls, 1);
        EXPECT_EQ(done.thread, std::this_thread::get_id());
        EXPECT_EQ(done.probed, 1u) << "the next load was under way when the callback ran";

        // Both handlers were taken off: a second event of the same ad ends nothing.
        OnSdkThread([&] {
            // Both events are fired again whichever ended the show. A handler still attached would
            // raise done.calls to 2 or pending loads to 2, and both must stay at 1.
            sdk->FireClosed(*first);
            sdk->FireFailedToShow(*first, AdError(AdErrorCode::Internal, ""));
        });
        tw.Frame();
        EXPECT_EQ(done.calls, 1);
        EXPECT_EQ(PendingLoadsOf(unit), 1u);

        // The shown ad is kept until its replacement arrives: finishing the second load is what
        // destroys the first.
        auto second = CompleteLoadOf(unit);
        EXPECT_TRUE(sdk->StateOf(*first).destroyed) << "the ad held before is destroyed";
        EXPECT_FALSE(sdk->StateOf(*second).destroyed);
        EXPECT_TRUE(item.IsAvailable());
    }
}

TEST_F(AdmobItemsTest, AnInterstitialTheSdkCannotShowIsNotAvailable) {
    game::AdmobInterstitialItem item("unit", dispatcher, 0);
    auto ad = CompleteLoadOf("unit");
    // The ad is loaded and held, so a false result here shows that availability also depends on
    // the SDK's own answer for the ad.
    sdk->SetCanShow(*ad, false);
    EXPECT_FALSE(item.IsAvailable());
    // Calls OnShow without asking IsAvailable first, to prove that it makes the check itself: the
    // ad's show count stays 0.
    item.OnShow();
    EXPECT_EQ(sdk->StateOf(*ad).shows, 0);
}

// ---- rewarded --------------------------------------------------------------------------

TEST_F(AdmobItemsTest, ARewardedAdIsDoneOnlyWhenTheRewardIsEarned) {
    game::AdmobRewardedItem item("rewarded", dispatcher, 0);
    auto first = CompleteLoadOf("rewarded");
    ASSERT_TRUE(item.IsAvailable());
    ShowCallback done;
    item.Show(done.Get());
    // The reward callback travels with the show call. It is this callback, not the closed event,
    // that finishes a rewarded show.
    EXPECT_TRUE(sdk->StateOf(*first).hasRewardCallback);
    EXPECT_FALSE(item.IsAvailable());

    // The reward alone starts the reload and queues the callback; no close event has been fired
    // yet.
    OnSdkThread([&] { sdk->FireReward(*first); });
    EXPECT_EQ(PendingLoadsOf("rewarded"), 1u);
    EXPECT_EQ(done.calls, 0);
    tw.Frame();
    EXPECT_EQ(done.calls, 1);

    auto second = CompleteLoadOf("rewarded");
    EXPECT_TRUE(sdk->StateOf(*first).destroyed);
    ASSERT_TRUE(item.IsAvailable());

    // Closed early, or not shown at all: no callback and no new load.
    item.Show(done.Get());
    OnSdkThread([&] {
        sdk->FireClosed(*second);
        sdk->FireFailedToShow(*second, AdError(AdErrorCode::Internal, ""));
    });
    tw.Frames(2);
    // The count is still 1 from the first, rewarded show. With no load pending either, the unit
    // has no ad on the way after an unrewarded ending.
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(sdk->PendingLoads().empty());
}

// ---- rewarded interstitial -------------------------------------------------------------

TEST_F(AdmobItemsTest, ARewardedInterstitialIsLetGoWhenShownAndDoneWhenRewarded) {
    game::AdmobRewardedInterstitialItem item("ri", dispatcher, 0);
    auto first = CompleteLoadOf("ri");
    ASSERT_TRUE(item.IsAvailable());

    // A load while one is held replaces it without destroying it.
    item.OnLoad();
    auto second = CompleteLoadOf("ri");
    // This differs from the interstitial and rewarded units, which destroy the ad they held when a
    // new load completes.
    EXPECT_FALSE(sdk->StateOf(*first).destroyed);

    ShowCallback done;
    item.Show(done.Get());
    EXPECT_EQ(sdk->StateOf(*second).shows, 1);
    EXPECT_FALSE(item.IsAvailable()) << "showing lets go of the ad";
    // The unit holds no ad now, so a repeated OnShow finds nothing to show and the count stays at
    // 1.
    item.OnShow();
    EXPECT_EQ(sdk->StateOf(*second).shows, 1);

    // The test's own shared pointer keeps the ad reachable after the unit let go of it, and the
    // reward still gets through to the unit.
    OnSdkThread([&] { sdk->FireReward(*second); });
    EXPECT_EQ(PendingLoadsOf("ri"), 1u);
    EXPECT_EQ(done.calls, 0);
    tw.Frame();
    EXPECT_EQ(done.calls, 1);
}

// Failing to show is not a completed show for this kind: the unit reloads but drops the callback.
// An interstitial calls back in the same situation.
TEST_F(AdmobItemsTest, ARewardedInterstitialThatFailsToShowLoadsAgainWithoutTheCallback) {
    game::AdmobRewardedInterstitialItem item("ri", dispatcher, 0);
    auto ad = CompleteLoadOf("ri");
    ShowCallback done;
    item.Show(done.Get());
    OnSdkThread([&] { sdk->FireFailedToShow(*ad, AdError(AdErrorCode::AnotherAdShowing, "")); });
    EXPECT_EQ(PendingLoadsOf("ri"), 1u);
    tw.Frames(2);
    EXPECT_EQ(done.calls, 0);
    CompleteLoadOf("ri");
    EXPECT_TRUE(item.IsAvailable());
}

// ---- requests --------------------------------------------------------------------------

TEST_F(AdmobItemsTest, EveryRequestIsForChildrenRatedGAndNonPersonalised) {
    // The manager's Show displays nothing while this flag is off, and the reload of the "ri" unit
    // further down depends on a real show.
    game::AccountData::IsShowBanner(true);
    auto& manager = StartManager(MakeSettings(
        {AdmobNetwork(true, {"tablet-1", "tablet-2"})},
        {Unit(AdvertisementType::Banner, PlacementType::Banner, 0, "banner"),
         Unit(AdvertisementType::Interstitial, PlacementType::BaseInterstitial, 0, "inter"),
         Unit(AdvertisementType::Rewarded, PlacementType::Shop, 0, "rewarded"),
         Unit(AdvertisementType::RewardedInterstitial, PlacementType::OfferAfterDie, 0, "ri")}));
    // Loads of every origin: the first ones, a retry after a failure, a reload after a show.
    FailLoadOf("inter");
    // Runs the retry that the failed load queued. It is an ASSERT because the expected order of
    // requests below counts on this one.
    ASSERT_TRUE(retries->RunNext());
    auto ri = CompleteLoadOf("ri");
    manager.Show(PlacementType::OfferAfterDie);
    OnSdkThread([&] { sdk->FireReward(*ri); });
    // An explicit OnLoad on an existing unit adds a request while the banner's first load is still
    // pending.
    manager.Items(PlacementType::Banner)->front()->OnLoad();

    const auto requests = sdk->Requests();
    std::vector<AdKind> kinds;
    for (const auto& record : requests) {
        SCOPED_TRACE(record.adUnitId);
        kinds.push_back(record.kind);
        // Comparing whole maps means that an additional extra would fail here just as a missing
        // one would.
        EXPECT_EQ(record.request.Extras(), (std::map<std::string, std::string>{{"npa", "1"}}));
        EXPECT_EQ(record.configuration.maxAdContentRating, MaxAdContentRating::G);
        EXPECT_EQ(record.configuration.tagForChildDirectedTreatment,
                  TagForChildDirectedTreatment::Yes);
        EXPECT_EQ(record.configuration.testDeviceIds,
                  (std::vector<std::string>{"tablet-1", "tablet-2"}));
    }
    // Seven requests in order: four first loads as the units are listed, then the interstitial's
    // retry, the rewarded interstitial's reload after its reward, and the banner's explicit load.
    EXPECT_EQ(kinds, (std::vector<AdKind>{AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded,
                                          AdKind::RewardedInterstitial, AdKind::Interstitial,
                                          AdKind::RewardedInterstitial, AdKind::Banner}));
}

// ---- going away ------------------------------------------------------------------------

TEST_F(AdmobItemsTest, AUnitThatIsGoneHearsNothingMoreFromTheSdk) {
    // Declared outside the block so that the ad's state can still be looked up after its unit has
    // been destroyed.
    std::shared_ptr<IFullScreenAd> shown;
    {
        // Three units are destroyed in different states: one being shown with a callback
        // outstanding, one waiting for its retry, and one with its first load under way.
        game::AdmobInterstitialItem held("held", dispatcher, 0);
        game::AdmobRewardedItem failing("failing", dispatcher, 0);
        game::AdmobBannerItem banner("banner", dispatcher, 0);
        shown = CompleteLoadOf("held");
        held.Show([] { ADD_FAILURE() << "a callback after the unit was gone"; });
        FailLoadOf("failing");
        EXPECT_EQ(retries->Pending(), 1u);
    }
    EXPECT_TRUE(sdk->StateOf(*shown).destroyed);
    EXPECT_TRUE(sdk->StateOf(*sdk->BannerViews()[0]).destroyed);
    EXPECT_TRUE(sdk->PendingLoads().empty()) << "the loads under way were cancelled";
    const auto requests = sdk->Requests().size();
    // The retry is still queued although its unit is gone, so RunNext returns true. It must notice
    // that and send no request.
    EXPECT_TRUE(retries->RunNext());
    EXPECT_EQ(sdk->Requests().size(), requests) << "a retry of a unit that is gone does nothing";
    // Gives the dispatcher time to run anything still queued; the callback passed to held.Show
    // fails the test if it is called.
    tw.Frames(2);
}

TEST_F(AdmobItemsTest, AShowEndingAfterTheDispatcherIsGoneDropsTheCallbackWithAWarning) {
    game::AdmobInterstitialItem item("unit", dispatcher, 0);
    auto ad = CompleteLoadOf("unit");
    ShowCallback done;
    item.Show(done.Get());
    // The show is still open at this point. The frame lets the destruction take effect, and the
    // Ref then tests false, which the ASSERT confirms before the ad is closed.
    engine::Destroy(dispatcher->gameObject());
    tw.Frame();
    ASSERT_FALSE(dispatcher);

    OnSdkThread([&] { sdk->FireClosed(*ad); });
    EXPECT_EQ(tw.log().Count("AdvertisingItem: the main-thread dispatcher is gone; the callback "
                             "of a finished ad was dropped"),
              1);
    // Losing the dispatcher costs only the callback: the reload does not pass through it, so it
    // still starts.
    EXPECT_EQ(PendingLoadsOf("unit"), 1u) << "the unit itself goes on";
    tw.Frames(2);
    EXPECT_EQ(done.calls, 0);
}

}  // namespace
}  // namespace ads_test
