#pragma once

#include <memory>
#include <string>

#include "game/app/GameLanguage.h"

namespace engine {
class ContentPack;
}  // namespace engine

namespace game {

// The content pack keeps each language's voices in a subfolder of one folder
// ("audio/voice/en/cow.ogg"). Only the game language's voices are opened when a scene loads;
// the others are opened when the language changes to theirs.
struct LanguageVoices {
    static constexpr const char* kFolder = "audio/voice/";
    // The subfolder of a language's voices ("en"; None speaks English).
    static std::string Subfolder(GameLanguage language);
    // From now on, for as long as the pack lives in this run.
    static void Follow(const std::shared_ptr<engine::ContentPack>& pack);
};

}  // namespace game
