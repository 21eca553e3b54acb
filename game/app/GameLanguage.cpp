/*
 * Maps a language to its localization code; English, None and unknown numbers all give "en", where
 * ForLanguage would throw for an unknown one.
 */
#include "game/app/GameLanguage.h"

namespace game {

std::string LanguageExtension::GetCode(GameLanguage language) {
    switch (language) {
        case GameLanguage::Russian: return "ru";
        case GameLanguage::Spanish: return "es";
        case GameLanguage::Italian: return "it";
        case GameLanguage::Chinese: return "ch";
        case GameLanguage::German: return "gr";
        default: return "en";
    }
}

}  // namespace game
