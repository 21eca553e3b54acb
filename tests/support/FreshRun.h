#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RecordingLauncher.h"
#include "engine/platform/UrlOpener.h"
#include "game/app/AccountData.h"
#include "game/app/GamePreferences.h"

namespace testing_support {

// What a fresh application start gives the game: a private empty preference store, the
// static caches back to their initial values, application settings at their defaults, and
// links that are recorded instead of opened in a real browser.
class FreshRun {
public:
    FreshRun() {
        engine::PlayerPrefs::Use(&store);
        engine::Application::Reset();
        engine::Application::SetUrlOpener(std::make_shared<engine::UrlOpener>(launcher));
        game::GamePreferences::ResetForNewRun();
        game::AccountData::ResetForNewRun();
    }
    ~FreshRun() {
        engine::PlayerPrefs::Use(nullptr);
        game::GamePreferences::ChangeLanguage.Clear();
        game::AccountData::ShowBannerChanged.Clear();
    }
    FreshRun(const FreshRun&) = delete;
    FreshRun& operator=(const FreshRun&) = delete;

    engine::PreferenceStore store = engine::PreferenceStore::InMemory();
    std::shared_ptr<engine::RecordingLauncher> launcher =
        std::make_shared<engine::RecordingLauncher>();
};

}  // namespace testing_support
