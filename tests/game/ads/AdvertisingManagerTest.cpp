/*
 * Checks how the manager turns settings into units filed by placement and how Show, Hide,
 * SetPosition and availability choose among them. Units appear after Init, a ready report from the
 * SDK and one frame that carries the report to the main thread; StartManager performs all three.
 * Tests then complete or fail loads by unit name to decide which units are available, and read the
 * outcome from the SDK double and from ShowingItem. The manager is a static singleton that a later
 * Init leaves in place, so the base fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/AdmobBannerItem.h"
#include "game/ads/AdvertisingFactory.h"
#include "game/ads/AdvertisingManager.h"
#include "tests/game/ads/AdsTestFixture.h"

namespace ads_test {
namespace {

using game::AdvertisingManager;
using game::AdvertisingPosition;
using game::ads::sdk::AdPosition;

// Adds ready-made settings and the switch that lets Show display ads. Tests about advertising
// being off turn that switch back themselves.
class AdvertisingManagerTest : public AdsTest {
protected:
    // gtest calls only this override, so the base set-up has to be called explicitly or there
    // would be no SDK double in use and no dispatcher.
    void SetUp() override {
        AdsTest::SetUp();
        game::AccountData::IsShowBanner(true);
    }

    // Two interstitials for the end of a level, the lower priority listed first.
    engine::Asset<AdvertisingSettings> TwoInterstitials() {
        return MakeSettings(
            {AdmobNetwork()},
            {Unit(AdvertisementType::Interstitial, PlacementType::BaseInterstitial, 5, "five"),
             Unit(AdvertisementType::Interstitial, PlacementType::BaseInterstitial, 1, "one")});
    }

    // Listed in priority order already, so b1 is the first item in the manager's table and b2 the
    // second.
    engine::Asset<AdvertisingSettings> TwoBanners() {
        return MakeSettings({AdmobNetwork()},
                            {Unit(AdvertisementType::Banner, PlacementType::Banner, 1, "b1"),
                             Unit(AdvertisementType::Banner, PlacementType::Banner, 2, "b2")});
    }

    // Finds a view by unit name, so tests need not rely on creation order. A missing view is
    // recorded as a failure and returned as null, which callers dereference.
    std::shared_ptr<game::ads::sdk::IBannerView> BannerOf(const std::string& unit) {
        for (const auto& view : sdk->BannerViews())
            if (view->AdUnitId() == unit) return view;
        ADD_FAILURE() << "no banner view for " << unit;
        return nullptr;
    }
};

TEST_F(AdvertisingManagerTest, StaticOperationsDoNothingBeforeInit) {
    bool called = false;
    for (PlacementType type : {PlacementType::Shop, PlacementType::BaseInterstitial,
                               PlacementType::OfferAfterDie, PlacementType::Banner}) {
        EXPECT_FALSE(AdvertisingManager::IsAvailableStatic(type));
        // Before Init the static form drops the callback altogether. Once a manager exists, a Show
        // that finds nothing to display calls back at once instead.
        AdvertisingManager::ShowStatic(type, [&] { called = true; });
        AdvertisingManager::HideStatic(type);
        AdvertisingManager::SetPositionStatic(type, AdvertisingPosition::Bottom);
    }
    tw.Frames(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(AdvertisingManager::Instance(), nullptr);
    EXPECT_TRUE(sdk->CallTexts().empty());
}

TEST_F(AdvertisingManagerTest, UnitsAreFiledOnTheMainThreadOnceTheNetworkIsReady) {
    // Calls Init directly instead of StartManager, because the states between Init, the ready
    // report and the frame are what is being checked.
    AdvertisingManager::Init(TwoInterstitials(), dispatcher);
    AdvertisingManager& manager = *AdvertisingManager::Instance();
    // The request configuration is set before the SDK is initialized, and no ad has been created
    // or requested yet.
    EXPECT_EQ(sdk->CallTexts(),
              (std::vector<std::string>{"SetRequestConfiguration", "Initialize"}));

    // Not ready yet: nothing to show, the callback runs at once.
    bool called = false;
    manager.Show(PlacementType::BaseInterstitial, [&] { called = true; });
    EXPECT_TRUE(called);

    OnSdkThread([&] { sdk->CompleteInitialization(); });
    EXPECT_EQ(manager.Items(PlacementType::BaseInterstitial), nullptr)
        << "the ready report must not touch the tables off the main thread";
    // The frame runs the queued report on the main thread, and this is when the units are created
    // and filed.
    tw.Frame();
    const auto* items = manager.Items(PlacementType::BaseInterstitial);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->size(), 2u);
    // The settings list priority 5 before 1, so finding 1 first shows that the table is sorted by
    // ascending value and does not keep the order of the settings.
    EXPECT_EQ((*items)[0]->Priority(), 1);
    EXPECT_EQ((*items)[1]->Priority(), 5);
    // A placement with no units has no table entry, so the result is null and not an empty list;
    // callers must check before dereferencing.
    EXPECT_EQ(manager.Items(PlacementType::Banner), nullptr);

    EXPECT_FALSE(manager.IsAvailable(PlacementType::BaseInterstitial));
    // One loaded unit is enough to make the placement available; "one" is still loading.
    CompleteLoadOf("five");
    EXPECT_TRUE(AdvertisingManager::IsAvailableStatic(PlacementType::BaseInterstitial));

    // A second Init changes nothing.
    AdvertisingManager::Init(MakeSettings({}, {}), dispatcher);
    EXPECT_EQ(AdvertisingManager::Instance(), &manager);
}

TEST_F(AdvertisingManagerTest, ShowTakesTheAvailableUnitOfLowestPriorityValue) {
    AdvertisingManager& manager = StartManager(TwoInterstitials());
    // "five" finishes loading first, so choosing "one" below can only come from priority and not
    // from load order.
    CompleteLoadOf("five");
    CompleteLoadOf("one");

    manager.Show(PlacementType::BaseInterstitial);
    // The manager records the unit it showed, and that record is what ShowingItem returns and what
    // Hide acts on.
    EXPECT_EQ(CallCount("Interstitial.Show one"), 1);
    EXPECT_EQ(manager.ShowingItem(PlacementType::BaseInterstitial),
              (*manager.Items(PlacementType::BaseInterstitial))[0]);

    // "one" has been used up: only "five" is loaded now.
    manager.Show(PlacementType::BaseInterstitial);
    EXPECT_EQ(CallCount("Interstitial.Show five"), 1);
    EXPECT_EQ(manager.ShowingItem(PlacementType::BaseInterstitial),
              (*manager.Items(PlacementType::BaseInterstitial))[1]);

    // Nothing loaded: the callback at once, and nothing recorded any more.
    bool called = false;
    // With no close event fired, neither unit has started a reload, so both are used up. The
    // callback runs inside Show, with no frame needed.
    manager.Show(PlacementType::BaseInterstitial, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(manager.ShowingItem(PlacementType::BaseInterstitial), nullptr);
}

TEST_F(AdvertisingManagerTest, WithAdvertisingOffShowCallsBackAtOnceAndKeepsTheRecord) {
    AdvertisingManager& manager = StartManager(TwoInterstitials());
    CompleteLoadOf("one");
    CompleteLoadOf("five");
    manager.Show(PlacementType::BaseInterstitial);
    const auto recorded = manager.ShowingItem(PlacementType::BaseInterstitial);
    ASSERT_NE(recorded, nullptr);

    // "five" is still loaded, so only this switch can keep it from being shown.
    game::AccountData::IsShowBanner(false);
    bool called = false;
    manager.Show(PlacementType::BaseInterstitial, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(CallCount("Interstitial.Show five"), 0);
    // The switch is checked before the record is touched. That differs from a Show that finds no
    // loaded unit, which clears the record.
    EXPECT_EQ(manager.ShowingItem(PlacementType::BaseInterstitial), recorded);
}

TEST_F(AdvertisingManagerTest, PlacementsWithoutUnitsCallBackAtOnce) {
    AdvertisingManager& manager = StartManager(TwoInterstitials());
    // These three placements have no entry in the tables. Show must treat that like having nothing
    // loaded, so a game flow waiting for its callback goes on.
    for (PlacementType type :
         {PlacementType::Shop, PlacementType::OfferAfterDie, PlacementType::Banner}) {
        bool called = false;
        manager.Show(type, [&] { called = true; });
        EXPECT_TRUE(called);
        EXPECT_EQ(manager.ShowingItem(type), nullptr);
        EXPECT_FALSE(manager.IsAvailable(type));
    }
}

TEST_F(AdvertisingManagerTest, ASecondShowReplacesTheRecordWithoutHidingAndHideHidesTheLast) {
    AdvertisingManager& manager = StartManager(TwoBanners());
    CompleteLoadOf("b1");
    CompleteLoadOf("b2");
    auto b1 = BannerOf("b1"), b2 = BannerOf("b2");

    // Hiding what was never shown does nothing.
    const auto callsBefore = sdk->CallTexts().size();
    // Both banners are loaded but neither was shown through the manager, so there is no record and
    // Hide makes no SDK call.
    manager.Hide(PlacementType::Banner);
    EXPECT_EQ(sdk->CallTexts().size(), callsBefore);

    bool called = false;
    manager.Show(PlacementType::Banner, [&] { called = true; });
    EXPECT_TRUE(sdk->StateOf(*b1).visible);

    // b1 loses its ad; the next Show takes b2 and leaves b1 on screen.
    const auto& items = *manager.Items(PlacementType::Banner);
    // Reloading and then failing is how a test makes a visible banner unavailable: availability
    // changes, but the view is not hidden.
    items[0]->OnLoad();
    FailLoadOf("b1");
    manager.Show(PlacementType::Banner);
    // The record holds one unit per placement. Taking b2 overwrites b1 without hiding it, so both
    // are on screen and only b2 can still be hidden through the manager.
    EXPECT_EQ(manager.ShowingItem(PlacementType::Banner), items[1]);
    EXPECT_TRUE(sdk->StateOf(*b1).visible);
    EXPECT_TRUE(sdk->StateOf(*b2).visible);

    manager.Hide(PlacementType::Banner);
    EXPECT_FALSE(sdk->StateOf(*b2).visible);
    EXPECT_TRUE(sdk->StateOf(*b1).visible);
    EXPECT_EQ(manager.ShowingItem(PlacementType::Banner), nullptr);
    const auto callsAfterHide = sdk->CallTexts().size();
    // The first Hide cleared the record, so this one has nothing to act on and the number of SDK
    // calls does not change.
    AdvertisingManager::HideStatic(PlacementType::Banner);
    EXPECT_EQ(sdk->CallTexts().size(), callsAfterHide);

    // A banner never reports its show done.
    tw.Frames(3);
    EXPECT_FALSE(called);
}

TEST_F(AdvertisingManagerTest, SetPositionMovesOnlyTheAvailableUnits) {
    StartManager(TwoBanners());
    // Only b1 is completed. b2 is still loading when the position is set, so it stays at Top,
    // where banners are created.
    CompleteLoadOf("b1");
    AdvertisingManager::SetPositionStatic(PlacementType::Banner, AdvertisingPosition::Bottom);
    EXPECT_EQ(sdk->StateOf(*BannerOf("b1")).position, AdPosition::Bottom);
    EXPECT_EQ(sdk->StateOf(*BannerOf("b2")).position, AdPosition::Top);
    // A placement without units must be accepted quietly: the test passes if this call does not
    // throw.
    AdvertisingManager::SetPositionStatic(PlacementType::Shop, AdvertisingPosition::Center);
}

TEST_F(AdvertisingManagerTest, ADisabledNetworkStartsNothingAndItsUnitsAreNeverCreated) {
    AdvertisingManager& manager = StartManager(MakeSettings(
        {AdmobNetwork(false)},
        {Unit(AdvertisementType::Interstitial, PlacementType::BaseInterstitial, 0, "unit")}));
    // With the network disabled no initialization is pending, so StartManager skips the ready
    // report. The extra frames show that nothing arrives later either.
    tw.Frames(3);
    EXPECT_EQ(manager.NetworkCount(), 0u);
    EXPECT_EQ(manager.Items(PlacementType::BaseInterstitial), nullptr);
    EXPECT_FALSE(manager.IsAvailable(PlacementType::BaseInterstitial));
    // Not even the request configuration is sent, so a disabled network leaves the SDK untouched.
    EXPECT_TRUE(sdk->CallTexts().empty());
}

// What Init threw, or "" when it did not.
std::string InitError(engine::Asset<AdvertisingSettings> settings,
                      engine::Ref<game::MainThreadDispatcher> dispatcher) {
    // The prefix records which exception type was caught, so a test can check type and message
    // with one string search. Other exception types pass through and fail the test.
    try {
        AdvertisingManager::Init(std::move(settings), dispatcher);
    } catch (const std::out_of_range& e) {
        return std::string("out_of_range: ") + e.what();
    } catch (const std::invalid_argument& e) {
        return std::string("invalid_argument: ") + e.what();
    }
    return "";
}

TEST_F(AdvertisingManagerTest, ConfigurationErrorsStopInitNamingTheEntryAndALaterInitTriesAgain) {
    const AdvertisingNetworkSettings second(AdvertisingSourceType::SecondNetwork, true);
    const AdvertisingNetworkSettings unknown(static_cast<AdvertisingSourceType>(7), true);
    const AdvertisingNetworkSettings secondOff(AdvertisingSourceType::SecondNetwork, false);
    // Every fragment must occur in the error. The index counts disabled entries too: in the second
    // case a disabled network at 0 and a good one at 1 are passed over, and the unknown type is
    // named at 2. In the third, the disabled entry at 1 is no duplicate, so the second enabled
    // Admob network is again number 2.
    struct Case {
        engine::Asset<AdvertisingSettings> settings;
        std::vector<std::string> fragments;
    } cases[] = {
        {MakeSettings({second}, {}),
         {"out_of_range: AdvertisingSettings._advertisingNetworks[0]: "
          "AdvertisingFactory.InitAdvertisingNetwork: ",
          "Parameter name: AdvertisingSourceType, value SecondNetwork (1)"}},
        {MakeSettings({secondOff, AdmobNetwork(), unknown}, {}),
         {"out_of_range: AdvertisingSettings._advertisingNetworks[2]:", "value 7"}},
        {MakeSettings({AdmobNetwork(), AdmobNetwork(false), AdmobNetwork()}, {}),
         {"invalid_argument: AdvertisingSettings._advertisingNetworks[2]: a second enabled "
          "network of source type Admob (0)"}},
        {nullptr, {"invalid_argument: AdvertisingManager.Init: no AdvertisingSettings"}},
    };
    for (const Case& c : cases) {
        const std::string error = InitError(c.settings, dispatcher);
        for (const auto& fragment : c.fragments)
            EXPECT_NE(error.find(fragment), std::string::npos) << error;
        // A failed Init must leave no manager behind; otherwise the next case would find one in
        // place and its Init would be ignored.
        EXPECT_EQ(AdvertisingManager::Instance(), nullptr);
        EXPECT_FALSE(AdvertisingManager::IsAvailableStatic(PlacementType::BaseInterstitial));
    }
    EXPECT_NE(InitError(TwoInterstitials(), nullptr).find("MainThreadDispatcher does not exist"),
              std::string::npos);

    // After five refused attempts, valid settings still start the manager in the same run.
    EXPECT_EQ(InitError(TwoInterstitials(), dispatcher), "");
    EXPECT_NE(AdvertisingManager::Instance(), nullptr);
}

TEST_F(AdvertisingManagerTest, ABadUnitEntryEndsTheFillingThereWithALogLine) {
    // Entry 0 has no type and yields no unit without an error, 1 is created, 2 is passed over for
    // its network, and 3 has an unknown type and stops the filling, so 4 is not reached. What was
    // filed before the error stays.
    AdvertisingManager& manager = StartManager(MakeSettings(
        {AdmobNetwork()},
        {Unit(AdvertisementType::None, PlacementType::Shop, 0, "typeless"),
         Unit(AdvertisementType::Interstitial, PlacementType::BaseInterstitial, 0, "first"),
         // Units of a network that never starts are never looked at.
         Unit(AdvertisementType::Interstitial, PlacementType::BaseInterstitial, 0, "other", true,
              AdvertisingSourceType::SecondNetwork),
         Unit(static_cast<AdvertisementType>(9), PlacementType::BaseInterstitial, 0, "bad"),
         Unit(AdvertisementType::Interstitial, PlacementType::BaseInterstitial, 0, "after")}));
    ASSERT_NE(manager.Items(PlacementType::BaseInterstitial), nullptr);
    EXPECT_EQ(manager.Items(PlacementType::BaseInterstitial)->size(), 1u);
    EXPECT_EQ(manager.Items(PlacementType::Shop), nullptr);
    EXPECT_EQ(PendingLoadsOf("first"), 1u);
    EXPECT_EQ(PendingLoadsOf("after"), 0u);
    // The error surfaces while the ready report is handled, after Init has returned, so it is
    // logged and not thrown to the caller. The index 3 is the position in the settings, counting
    // entries that gave no unit.
    EXPECT_TRUE(tw.log().Contains(
        "AdvertisingManager: AdvertisingSettings._advertisingItems[3]: "
        "AdvertisingFactory.GetAdmobItem: Specified argument was out of the range of valid "
        "values. Parameter name: AdvertisementType, value 9"));
}

TEST_F(AdvertisingManagerTest, TheFactoryRefusesWhatHasNoNetworkOrUnit) {
    // Expects out_of_range with the given fragment in its message. A call that returns normally is
    // recorded as a failure, and an exception of another type escapes to gtest.
    auto refuses = [&](const AdvertisingItemSettings& setting, const std::string& fragment) {
        try {
            game::AdvertisingFactory::CreateAdvertisingItem(setting, dispatcher);
            ADD_FAILURE() << "no error for " << fragment;
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    };
    // The source is known here but supports no banner, so the error names the type. In the next
    // call the source itself is unknown, so the error names the source.
    refuses(Unit(AdvertisementType::Banner, PlacementType::Banner, 0, "x", true,
                 AdvertisingSourceType::SecondNetwork),
            "GetSecondNetworkItem: Specified argument was out of the range of valid values. "
            "Parameter name: AdvertisementType, value Banner (4)");
    refuses(Unit(AdvertisementType::Banner, PlacementType::Banner, 0, "x", true,
                 static_cast<AdvertisingSourceType>(5)),
            "CreateAdvertisingItem: Specified argument was out of the range of valid values. "
            "Parameter name: AdvertisingSourceType, value 5");
    // Type None is the one case in this test that is not refused: the factory returns null, which
    // means that there is no unit to file.
    EXPECT_EQ(game::AdvertisingFactory::CreateAdvertisingItem(
                  Unit(AdvertisementType::None, PlacementType::Shop, 0, "x", true,
                       AdvertisingSourceType::SecondNetwork),
                  dispatcher),
              nullptr);
    // Neither the refusals nor the null result reached the SDK.
    EXPECT_TRUE(sdk->CallTexts().empty());
}

TEST_F(AdvertisingManagerTest, TheCallbackOfAShowRunsOnTheMainThreadAfterTheAdIsDone) {
    StartManager(TwoInterstitials());
    auto ad = CompleteLoadOf("one");
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    int calls = 0;
    // The callback captures locals by reference. They outlive it because the frame that runs it
    // comes before the end of the test.
    AdvertisingManager::ShowStatic(PlacementType::BaseInterstitial, [&] {
        ranOn = std::this_thread::get_id();
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    // Closing on the SDK's thread queues the callback and starts the reload there; the count stays
    // 0 until the main thread runs a frame.
    OnSdkThread([&] { sdk->FireClosed(*ad); });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(PendingLoadsOf("one"), 1u) << "the next load starts before the callback runs";
    tw.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ranOn, mainThread);
}

}  // namespace
}  // namespace ads_test
