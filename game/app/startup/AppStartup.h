#pragma once

#include <utility>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "game/ads/AdvertisingSettings.h"
#include "game/app/MainThreadDispatcher.h"

namespace game {

// Boots the application from the start-up scene (scene 0, which holds this component and
// the MainThreadDispatcher). When created: the dispatcher is initialised, the advertising
// flag is reset while the privacy notice has never been agreed to, the advertising manager
// is started, and the main menu (scene 1) is loaded.
//
// Unusable advertising settings do not stop the start-up: the error is logged and the game
// goes on without ads, so that the child never sits in front of a blank start-up screen.
class AppStartup : public engine::Component {
public:
    // The host calls this once, before it loads the first scene: switches the engine's own
    // usage analytics and performance reporting off.
    static void OnRuntimeMethodBeforeSceneLoad();

    // Lets content files name this component and its settings asset. Call once before
    // content loads.
    static void RegisterTypes();

    void Awake() override;

    // Resets "IsShowBanner" to off while the privacy notice has never been agreed to.
    void InitData();

    const engine::Asset<AdvertisingSettings>& advertisingSettings() const {
        return _advertisingSettings;
    }
    void SetAdvertisingSettings(engine::Asset<AdvertisingSettings> settings) {
        _advertisingSettings = std::move(settings);
    }
    const engine::Ref<MainThreadDispatcher>& mainThread() const { return _mainThread; }
    void SetMainThread(engine::Ref<MainThreadDispatcher> mainThread) { _mainThread = mainThread; }

    static void Describe(engine::TypeBuilder<AppStartup>& t);

private:
    void StartAdvertising();

    engine::Asset<AdvertisingSettings> _advertisingSettings;
    engine::Ref<MainThreadDispatcher> _mainThread;
};

}  // namespace game
