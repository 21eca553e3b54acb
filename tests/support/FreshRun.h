#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "game/app/AccountData.h"
#include "game/app/GamePreferences.h"

namespace testing_support {

// What a fresh application start gives the game: a private empty preference store, the
// static caches back to their initial values, application settings at their defaults.
class FreshRun {
public:
    FreshRun() {
        engine::PlayerPrefs::Use(&store);
        engine::Application::Reset();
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
};

}  // namespace testing_support
