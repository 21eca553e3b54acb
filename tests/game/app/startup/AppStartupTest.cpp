/*
 * Boots the start-up scene in a test world and checks that the menu follows, whether or not
 * advertising can be used. AppRun plays the host: Boot calls the hook that comes before any scene,
 * sets the scene catalog, loads scene 0 and runs two frames, after which scene 1 must be active.
 * The start-up component gets the advertising settings and the dispatcher, and the resulting SDK
 * calls land in ControlledAdsSdk. Tests complete those calls from another thread and run a frame
 * so that the dispatcher can deliver the reports. Settings and stored preferences have to be in
 * place before Boot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/AssetCache.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/ads/AdsSdkProvider.h"
#include "game/ads/AdvertisingManager.h"
#include "game/app/AccountData.h"
#include "game/app/GamePreferences.h"
#include "game/app/MainThreadDispatcher.h"
#include "game/app/PreferenceKeys.h"
#include "game/app/startup/AppStartup.h"
#include "tests/support/ControlledAdsSdk.h"
#include "tests/support/FreshRun.h"
#include "tests/support/TestWorld.h"

namespace {

using game::AccountData;
using game::AdvertisementType;
using game::AdvertisingItemSettings;
using game::AdvertisingManager;
using game::AdvertisingNetworkSettings;
using game::AdvertisingSettings;
using game::AdvertisingSourceType;
using game::AppStartup;
using game::MainThreadDispatcher;
using game::PlacementType;
using game::ads::sdk::ControlledAdsSdk;

// Puts the Admob network first and appends those in more, so more[0] becomes index 1, the index
// named in the expected error texts below. The one item is an interstitial for BaseInterstitial,
// and its "end-of-level" is the text the tests pass to NextPendingLoad.
engine::Asset<AdvertisingSettings> Settings(bool admobEnabled,
                                            std::vector<AdvertisingNetworkSettings> more = {}) {
    std::vector<AdvertisingNetworkSettings> networks{
        AdvertisingNetworkSettings(AdvertisingSourceType::Admob, admobEnabled)};
    networks.insert(networks.end(), more.begin(), more.end());
    return std::make_shared<const AdvertisingSettings>(
        std::move(networks),
        std::vector<AdvertisingItemSettings>{AdvertisingItemSettings(
            AdvertisingSourceType::Admob, true, PlacementType::BaseInterstitial,
            AdvertisementType::Interstitial, 0, "end-of-level")});
}

// One application run: a fresh preference store and static state, the SDK test double, and
// a world whose build is scene 0 (the start-up component and the dispatcher, on objects of
// their own) and scene 1, the menu.
struct AppRun {
    // The members are built before this body runs, so sdk already exists; the double has to be in
    // place before Boot starts the advertising.
    AppRun() { game::AdsSdkProvider::Use(sdk); }
    ~AppRun() {
        // The members are destroyed only after this body, so the manager is reset while the world
        // and the SDK double are still alive.
        AdvertisingManager::ResetForNewRun();
        game::AdsSdkProvider::Reset();
    }

    // What a host does: the hook, then scene 0, then frames until the menu is up.
    void Boot(bool setDispatcher = true) {
        // Comes before the scene is loaded, since the analytics must already be off when scene 0
        // is built.
        AppStartup::OnRuntimeMethodBeforeSceneLoad();
        tw->SetCatalog({
            {"AppStartup",
             [this, setDispatcher](engine::World& world) {
                 // Recorded as the first step of building the scene, before it has any component.
                 analyticsWhenCreated = engine::Application::analytics();
                 auto* dispatcher = world.CreateObject("MainThreadDispatcher")
                                        ->AddComponent<MainThreadDispatcher>();
                 auto* startup = world.CreateObject("AppStartup")->AddComponent<AppStartup>();
                 // Fills in by hand the two fields that a scene file sets as _advertisingSettings
                 // and _mainThread.
                 startup->SetAdvertisingSettings(settings);
                 // When this is skipped the dispatcher still exists in the scene, but the start-up
                 // component has no reference to it.
                 if (setDispatcher) startup->SetMainThread(dispatcher);
                 startupObject = startup->gameObject();
                 return true;
             }},
            {"Menu",
             [](engine::World& world) {
                 world.CreateObject("Menu");
                 return true;
             }},
        });
        tw->LoadScene(0);
        tw.Frames(2);
    }

    // Holds for usable and unusable advertising settings alike: a failure in advertising must not
    // keep the player from the menu.
    void ExpectMenuLoaded() {
        EXPECT_EQ(tw->activeSceneIndex(), 1);
        EXPECT_NE(tw->activeScene().FindRoot("Menu"), nullptr);
        EXPECT_FALSE(startupObject) << "the start-up object goes with its scene";
    }

    // Declared first, so it is built before the world and destroyed after it.
    testing_support::FreshRun fresh;
    testing_support::TestWorld tw;
    std::shared_ptr<ControlledAdsSdk> sdk = std::make_shared<ControlledAdsSdk>();
    // The scene function reads this when scene 0 is created, so a test can replace it up to the
    // call of Boot.
    engine::Asset<AdvertisingSettings> settings = Settings(true);
    engine::AnalyticsSwitches analyticsWhenCreated;
    engine::Ref<engine::GameObject> startupObject;
};

TEST(AppStartupTest, BootsIntoTheMenuWithThePersistentDispatcherAndTheAdManager) {
    AppRun run;
    run.Boot();
    run.ExpectMenuLoaded();
    MainThreadDispatcher* dispatcher = MainThreadDispatcher::instance.get();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(dispatcher->gameObject()->scene(), &run.tw->persistentScene());
    ASSERT_NE(AdvertisingManager::Instance(), nullptr);
    // No load is requested yet: the double leaves the initialization open until the test completes
    // it.
    EXPECT_EQ(run.sdk->CallTexts(),
              (std::vector<std::string>{"SetRequestConfiguration", "Initialize"}));

    // The dispatcher made at start-up carries the SDK's reports into the menu.
    AccountData::IsShowBanner(true);
    // The join ensures that the report has been made before the next frame. That frame drains it,
    // and only then is there a pending load to complete.
    std::thread([&] { run.sdk->CompleteInitialization(); }).join();
    run.tw.Frame();
    std::thread([&] { run.sdk->CompleteLoad(run.sdk->NextPendingLoad("end-of-level")); }).join();
    int done = 0;
    // No frame runs between the completed load and this call, so showing the ad must not depend on
    // another drain.
    AdvertisingManager::ShowStatic(PlacementType::BaseInterstitial, [&] { ++done; });
    auto ad = run.sdk->Ads().at(0);
    std::thread([&] { run.sdk->FireClosed(*ad); }).join();
    // The ad was closed on another thread, so the callback waits in the queue until the main
    // thread runs a frame.
    EXPECT_EQ(done, 0);
    run.tw.Frame();
    EXPECT_EQ(done, 1);
}

TEST(AppStartupTest, AdvertisingIsResetOnlyWhileThePrivacyNoticeWasNeverAgreedTo) {
    // In storedBefore and storedAfter, nullopt means an absent key, which differs from a stored 0.
    struct Case {
        bool agreed;
        std::optional<int> storedBefore;
        std::optional<int> storedAfter;
        int changes;
    } cases[] = {
        {false, std::nullopt, 0, 1},  // the very first run
        {false, 1, 0, 1},             // a later run, notice still not agreed
        {false, 0, 0, 1},
        {true, std::nullopt, std::nullopt, 0},
        {true, 1, 1, 0},  // a later run after the agreement
        {true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "agreed " << c.agreed << ", stored "
                                          << (c.storedBefore ? *c.storedBefore : -1));
        AppRun run;
        // Set before Boot, where start-up decides about the reset. Without the agreement it sets
        // the flag to false, so a stored 1 becomes 0; with it, the key stays as it was, even if
        // absent.
        if (c.agreed) game::GamePreferences::IsAgreePolice(true);
        if (c.storedBefore) {
            engine::PlayerPrefs::SetInt(game::PrefKeys::IsShowBanner, *c.storedBefore);
        }
        int changes = 0;
        // Subscribed after the store is prepared, so only changes made during Boot count. A stored
        // 0 that is reset still counts as 1, because the setter raises the event for an equal
        // value too.
        AccountData::ShowBannerChanged.Subscribe(&changes, [&] { ++changes; });
        run.Boot();
        run.ExpectMenuLoaded();
        EXPECT_EQ(changes, c.changes);
        if (c.storedAfter) {
            // The default of -1 keeps a missing key from passing for a stored 0.
            EXPECT_EQ(engine::PlayerPrefs::GetInt(game::PrefKeys::IsShowBanner, -1),
                      *c.storedAfter);
        } else {
            EXPECT_FALSE(engine::PlayerPrefs::HasKey(game::PrefKeys::IsShowBanner));
        }
    }
}

TEST(AppStartupTest, TheAnalyticsAreOffBeforeTheStartupSceneIsCreated) {
    AppRun run;
    // Read before Boot, to show that the switches start on and that booting turns them off.
    EXPECT_TRUE(engine::Application::analytics().analyticsEnabled);  // a fresh application
    run.Boot();
    const engine::AnalyticsSwitches& seen = run.analyticsWhenCreated;
    EXPECT_FALSE(seen.analyticsEnabled);
    EXPECT_FALSE(seen.deviceStatsEnabled);
    EXPECT_FALSE(seen.initializeOnStartup);
    // The one switch expected to be true, as it restricts something where the others enable
    // something.
    EXPECT_TRUE(seen.limitUserTracking);
    EXPECT_FALSE(seen.performanceReportingEnabled);
}

TEST(AppStartupTest, WithoutAnEnabledNetworkTheMenuLoadsAndNoAdIsEverAvailable) {
    AppRun run;
    // A disabled network is valid input: the manager is still created, but the SDK gets no call at
    // all, not even SetRequestConfiguration.
    run.settings = Settings(false);
    run.Boot();
    run.ExpectMenuLoaded();
    ASSERT_NE(AdvertisingManager::Instance(), nullptr);
    run.tw.Frames(5);
    EXPECT_TRUE(run.sdk->CallTexts().empty());
    EXPECT_FALSE(AdvertisingManager::IsAvailableStatic(PlacementType::BaseInterstitial));
    bool called = false;
    AdvertisingManager::ShowStatic(PlacementType::BaseInterstitial, [&] { called = true; });
    // With no ad to show, the callback runs within the call itself, without a frame, so a caller
    // waiting for it can go on.
    EXPECT_TRUE(called);
}

TEST(AppStartupTest, UnusableAdvertisingSettingsAreLoggedAndTheMenuStillLoads) {
    const std::string off =
        "AppStartup: advertising is off for this run, the advertising "
        "settings cannot be used: ";
    // Each line in logged must appear exactly once, and the last one must be the entry at Error
    // level.
    struct Case {
        const char* name;
        engine::Asset<AdvertisingSettings> settings;
        bool setDispatcher;
        std::vector<std::string> logged;
    } cases[] = {
        {"no settings asset",
         nullptr,
         true,
         {off + "AdvertisingManager.Init: no AdvertisingSettings"}},
        {"a network with no implementation",
         Settings(true, {AdvertisingNetworkSettings(AdvertisingSourceType::SecondNetwork, true)}),
         true,
         {off + "AdvertisingSettings._advertisingNetworks[1]: "
                "AdvertisingFactory.InitAdvertisingNetwork: Specified argument was out of the "
                "range of valid values. Parameter name: AdvertisingSourceType, value "
                "SecondNetwork (1)"}},
        {"two networks of one source type",
         Settings(true, {AdvertisingNetworkSettings(AdvertisingSourceType::Admob, true)}),
         true,
         {off + "AdvertisingSettings._advertisingNetworks[1]: a second enabled network of "
                "source type Admob (0) (one network per source type)"}},
        {"no dispatcher",
         Settings(true),
         false,
         {"AppStartup: _mainThread is not set to a MainThreadDispatcher; nothing from the ads "
          "SDK can reach the game",
          off + "AdvertisingManager.Init: the MainThreadDispatcher does not exist"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppRun run;
        run.settings = c.settings;
        run.Boot(c.setDispatcher);
        run.ExpectMenuLoaded();
        for (const auto& line : c.logged) EXPECT_EQ(run.tw.log().Count(line), 1) << line;
        // Searches the entries because the counts above do not check the level. In the "no
        // dispatcher" case this is the second line; the level of the first is left open.
        bool errorLogged = false;
        for (const auto& entry : run.tw.log().Entries())
            errorLogged |= entry.level == engine::LogLevel::Error && entry.text == c.logged.back();
        EXPECT_TRUE(errorLogged);
        // Unusable settings leave no manager behind, unlike a disabled network, so the static call
        // below has to answer without an instance.
        EXPECT_EQ(AdvertisingManager::Instance(), nullptr);
        EXPECT_FALSE(AdvertisingManager::IsAvailableStatic(PlacementType::BaseInterstitial));
    }
}

// The start-up scene as a content file names the default settings asset and the dispatcher.
TEST(AppStartupTest, AStartupSceneFileWithTheDefaultSettingsBootsTheGame) {
    AppRun run;
    // The scene text names its components by type, so the types are registered before the loader
    // reads it.
    AppStartup::RegisterTypes();
    // Uses the settings file from the content directory instead of the Settings helper, so this
    // test also fails when that file becomes unusable.
    engine::AssetCache assets(std::filesystem::path(SF_SOURCE_DIR) / "content");
    engine::Diagnostics diagnostics(engine::Diagnostics::Mode::Collect);
    // The scene function refers to assets and diagnostics by reference, so both must outlive the
    // frames run below.
    run.tw->SetCatalog({
        {"AppStartup",
         [&](engine::World& world) {
             engine::SceneLoader loader(world, diagnostics, &assets, nullptr);
             return loader
                 .LoadText(R"({"name": "AppStartup", "objects": [
                     {"id": "dispatcher", "name": "MainThreadDispatcher",
                      "components": [{"type": "MainThreadDispatcher", "fields": {}}]},
                     {"id": "startup", "name": "AppStartup",
                      "components": [{"type": "AppStartup", "fields": {
                          "_advertisingSettings": "settings/AdvertisingSettings.json",
                          "_mainThread": "#dispatcher"}}]}
                 ]})",
                           "scenes/AppStartup.json")
                 .complete;
         }},
        {"Menu",
         [](engine::World& world) {
             world.CreateObject("Menu");
             return true;
         }},
    });
    run.tw->LoadScene(0);
    run.tw.Frames(2);
    EXPECT_TRUE(diagnostics.problems().empty()) << ::testing::PrintToString(diagnostics.problems());
    EXPECT_EQ(run.tw->activeSceneIndex(), 1);
    ASSERT_NE(AdvertisingManager::Instance(), nullptr);
    std::thread([&] { run.sdk->CompleteInitialization(); }).join();
    run.tw.Frame();
    // Looked up after the initialization report has been drained; the default settings must give
    // exactly one unit for this placement.
    const auto* units = AdvertisingManager::Instance()->Items(PlacementType::BaseInterstitial);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->size(), 1u);
}

}  // namespace
