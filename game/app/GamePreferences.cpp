/*
 * Holds the game language in a per-run cache in front of PlayerPrefs, and the privacy agreement in
 * the store alone. The first read fills the cache from the stored choice or, failing that, from
 * the device's language. The setter updates store and cache before it raises ChangeLanguage, so
 * handlers that read CurrentLanguage see the new value.
 */
#include "game/app/GamePreferences.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"

#include <string>

namespace game {

using engine::PlayerPrefs;
using engine::SystemLanguage;

engine::PerRun<GameLanguage> GamePreferences::currentLanguage{GameLanguage::None};
engine::PerRunEvent GamePreferences::ChangeLanguage;

// Several system languages share the Russian variant; one with no case of its own gets English, so
// the result is never None.
GameLanguage GamePreferences::FromSystemLanguage(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese: return GameLanguage::Chinese;
        case SystemLanguage::German: return GameLanguage::German;
        case SystemLanguage::Italian: return GameLanguage::Italian;
        case SystemLanguage::Belarusian:
        case SystemLanguage::Polish:
        case SystemLanguage::Romanian:
        case SystemLanguage::Russian:
        case SystemLanguage::Ukrainian: return GameLanguage::Russian;
        case SystemLanguage::Spanish: return GameLanguage::Spanish;
        default: return GameLanguage::English;  // also Chinese Simplified and Traditional
    }
}

GameLanguage GamePreferences::CurrentLanguage() {
    if (currentLanguage != GameLanguage::None) return currentLanguage;
    if (PlayerPrefs::HasKey(KeyForLanguage)) {
        // The range test relies on the languages being numbered without gaps from English, 0, to
        // German, 5. A stored 3 gives Italian, while a stored 7 fails both tests and falls through
        // to the warning.
        const std::int32_t stored = PlayerPrefs::GetInt(KeyForLanguage);
        // Any other number would make every voiced component fail at use, for good; the
        // stored value is left for the player's next choice to replace. None is no choice but
        // every component knows it (it reads as English).
        if ((stored >= static_cast<std::int32_t>(GameLanguage::English) &&
             stored <= static_cast<std::int32_t>(GameLanguage::German)) ||
            stored == static_cast<std::int32_t>(GameLanguage::None)) {
            // A stored 1000 leaves the cache at None, so each later call reads the store again
            // until a language is set.
            currentLanguage = static_cast<GameLanguage>(stored);
            return currentLanguage;
        }
        engine::Log::Warning(std::string("The stored language \"") + KeyForLanguage +
                             "\" holds " + std::to_string(stored) +
                             ", which is no language of the game; the device's language is "
                             "used instead.");
    }
    // Caching the derived language also keeps the warning above from repeating on every call of
    // the run.
    currentLanguage = FromSystemLanguage(engine::Application::systemLanguage());
    return currentLanguage;
}

void GamePreferences::CurrentLanguage(GameLanguage value) {
    // Compares with the cache, not the store: before the first read of a run the cache is None, so
    // setting any real language writes and notifies even if the store already holds it.
    if (value == currentLanguage) return;
    PlayerPrefs::SetInt(KeyForLanguage, static_cast<std::int32_t>(value));
    currentLanguage = value;
    if (ChangeLanguage.HasSubscribers()) ChangeLanguage.Raise();
}

bool GamePreferences::IsAgreePolice() { return PlayerPrefs::GetInt(KeyForPolice, 0) == 1; }

void GamePreferences::IsAgreePolice(bool value) {
    PlayerPrefs::SetInt(KeyForPolice, value ? 1 : 0);
}

}  // namespace game
