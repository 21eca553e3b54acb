/*
 * Runs the boot sequence from Awake in a fixed order: dispatcher, stored advertising flag,
 * advertising manager, main menu. The dispatcher is initialised before StartAdvertising hands its
 * reference to the manager. A missing dispatcher, or a std::exception from starting the
 * advertising, is logged and the sequence goes on to the scene load.
 */
#include "game/app/startup/AppStartup.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/ads/AdvertisingManager.h"
#include "game/app/AccountData.h"
#include "game/app/GamePreferences.h"
#include "game/app/SceneType.h"

namespace game {

void AppStartup::OnRuntimeMethodBeforeSceneLoad() {
    engine::AnalyticsSwitches& analytics = engine::Application::analytics();
    analytics.analyticsEnabled = false;
    analytics.deviceStatsEnabled = false;
    analytics.initializeOnStartup = false;
    analytics.limitUserTracking = true;
    analytics.performanceReportingEnabled = false;
}

void AppStartup::RegisterTypes() {
    engine::TypeOf<AppStartup>();
    engine::TypeOf<MainThreadDispatcher>();
    AdvertisingSettings::RegisterAssetType();
}

void AppStartup::Awake() {
    if (MainThreadDispatcher* dispatcher = _mainThread.get()) {
        dispatcher->Init();
    } else {
        engine::Log::Error(
            "AppStartup: _mainThread is not set to a MainThreadDispatcher; "
            "nothing from the ads SDK can reach the game");
    }
    InitData();
    StartAdvertising();
    engine::World::Current().LoadScene(Utils::BuildIndex(Utils::SceneType::MainMenu));
}

void AppStartup::InitData() {
    // Agreement leaves the stored flag as it is; nothing here switches the banner back on.
    if (!GamePreferences::IsAgreePolice()) AccountData::IsShowBanner(false);
}

void AppStartup::StartAdvertising() {
    try {
        // _mainThread may be null here, since Awake goes on after logging that it is not set.
        AdvertisingManager::Init(_advertisingSettings, _mainThread);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AppStartup: advertising is off for this run, the "
                                       "advertising settings cannot be used: ") +
                           e.what());
    }
}

void AppStartup::Describe(engine::TypeBuilder<AppStartup>& t) {
    t.Name("AppStartup");
    // Content files use the quoted names, so changing one means changing the content too.
    t.Field("_advertisingSettings", &AppStartup::_advertisingSettings);
    t.Field("_mainThread", &AppStartup::_mainThread);
    t.Operation("InitData", &AppStartup::InitData);
}

}  // namespace game
