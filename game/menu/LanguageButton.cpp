/*
 * Ties a button's click to a language choice and keeps its sprite in step with the game language.
 * A click runs ChangeLanguage, which sets the preference and then the text code; CheckLanguage
 * redraws the flag when GamePreferences raises its event, so the flag that loses the choice
 * updates too.
 */
#include "game/menu/LanguageButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/app/GamePreferences.h"
#include "game/localization/Localization.h"

namespace game {

void LanguageButton::Start() {
    currentImage = gameObject()->GetComponent<engine::Image>();
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        // The listener holds a Ref and not a bare pointer, so a click after this component is gone
        // does nothing.
        engine::Ref<LanguageButton> self(this);
        listener_ = button->onClick.AddListener([self] {
            if (LanguageButton* b = self.get()) b->ChangeLanguage();
        });
    }
    GamePreferences::ChangeLanguage.Subscribe<&LanguageButton::CheckLanguage>(this);
    subscribed_ = true;
    // Sets the sprite for the language already in force, since no event has come yet.
    CheckLanguage();
}

void LanguageButton::OnDestroy() {
    if (subscribed_)
        GamePreferences::ChangeLanguage.Unsubscribe<&LanguageButton::CheckLanguage>(this);
    subscribed_ = false;
    if (auto* button = gameObject()->GetComponent<engine::Button>(); button && listener_)
        button->onClick.RemoveListener(listener_);
    // 0 means no listener, so a second call removes nothing.
    listener_ = 0;
}

void LanguageButton::CheckLanguage() {
    if (engine::Image* image = currentImage.get())
        image->sprite = gameLanguage == GamePreferences::CurrentLanguage() ? activeSprite
                                                                           : deActiveSprite;
}

void LanguageButton::ChangeLanguage() {
    // The game language goes first: SetCurrentCode may raise LanguageChanged, and its listeners
    // should find both values already new.
    GamePreferences::CurrentLanguage(gameLanguage);
    Localization::SetCurrentCode(LanguageExtension::GetCode(gameLanguage));
}

void LanguageButton::Describe(engine::TypeBuilder<LanguageButton>& t) {
    t.Name("LanguageButton");
    t.Field("activeSprite", &LanguageButton::activeSprite);
    t.Field("deActiveSprite", &LanguageButton::deActiveSprite);
    t.Field("gameLanguage", &LanguageButton::gameLanguage);
    t.Operation("ChangeLanguage", &LanguageButton::ChangeLanguage);
    t.Operation("CheckLanguage", &LanguageButton::CheckLanguage);
}

}  // namespace game
