#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/PerRunEvent.h"
#include "game/localization/StringTable.h"

namespace game {

// The game's texts in the current language. The current code is one of the language codes
// ("en", "ru", "es", "it", "ch", "gr"); the language buttons set it after they change the game
// language. Until one does, it follows the game language, so a language chosen in an earlier
// run shows its texts from the first frame.
//
// The tables come from the resource "Localization" (a LocalizationTables component listing
// strings/<code>.json). A key missing from the current table reads the English text, and a key
// English lacks reads as the key itself, so a gap shows as a visible key and never as nothing.
class Localization {
public:
    Localization() = delete;

    static std::string CurrentCode();
    // Raises LanguageChanged when the code differs from the one set before.
    static void SetCurrentCode(std::string code);
    static engine::PerRunEvent LanguageChanged;

    static std::string Get(std::string_view key);
    // The text in a given language, with the same fallbacks.
    static std::string GetFor(std::string_view code, std::string_view key);

    // Tables to use instead of the resource's, for this run (tests, tools).
    static void UseTables(std::vector<engine::Asset<StringTable>> tables);

    static constexpr const char* kFallbackCode = "en";

private:
    static const StringTable* Table(std::string_view code);
    static void EnsureTables();
};

}  // namespace game
