/*
 * Points a pack's voice folder at the current language's subfolder, right away and again on each
 * language change. These codes name folders and must stay apart from LanguageExtension::GetCode,
 * which has "ch" and "gr" where this has "zh" and "de".
 */
#include "game/app/LanguageVoices.h"

#include "engine/core/GameObject.h"
#include "engine/data/ContentPack.h"
#include "game/app/GamePreferences.h"

namespace game {

std::string LanguageVoices::Subfolder(GameLanguage language) {
    switch (language) {
        case GameLanguage::Russian: return "ru";
        case GameLanguage::Spanish: return "es";
        case GameLanguage::Italian: return "it";
        case GameLanguage::Chinese: return "zh";
        case GameLanguage::German: return "de";
        default: return "en";
    }
}

void LanguageVoices::Follow(const std::shared_ptr<engine::ContentPack>& pack) {
    // The weak reference keeps the subscription from prolonging the pack's life; once the pack is
    // gone, the handler does nothing.
    auto use = [weak = std::weak_ptr<engine::ContentPack>(pack)] {
        if (auto p = weak.lock())
            p->assets().SetClipVariants(kFolder, Subfolder(GamePreferences::CurrentLanguage()));
    };
    use();
    GamePreferences::ChangeLanguage.Subscribe(pack.get(), use);
}

}  // namespace game
