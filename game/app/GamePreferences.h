#pragma once

#include "engine/core/PerRunEvent.h"
#include "engine/core/RunContext.h"
#include "engine/platform/SystemLanguage.h"
#include "game/app/GameLanguage.h"
#include "game/app/PreferenceKeys.h"

namespace game {

// The chosen language and the privacy agreement.
class GamePreferences {
public:
    GamePreferences() = delete;

    static constexpr const char* KeyForLanguage = PrefKeys::Language;
    static constexpr const char* KeyForPolice = PrefKeys::AgreePolice;

    // The cached language; else the stored choice; else derived from the system language
    // (not stored, so it is derived afresh each run until the user picks one).
    static GameLanguage CurrentLanguage();
    // Stores and raises ChangeLanguage, only when the value differs from the cache.
    static void CurrentLanguage(GameLanguage value);
    static engine::PerRunEvent ChangeLanguage;

    static bool IsAgreePolice();
    static void IsAgreePolice(bool value);

    static GameLanguage FromSystemLanguage(engine::SystemLanguage language);

    // The cache back to None (a fresh application start).
    static void ResetForNewRun() { currentLanguage = GameLanguage::None; }

private:
    static engine::PerRun<GameLanguage> currentLanguage;
};

}  // namespace game
