/*
 * Picks one of six sprites by the current language and puts it on the Image of the same object.
 * Awake does this once and subscribes to the language event, whose handler runs the same
 * ChangeText again; OnDestroy ends the subscription.
 */
#include "game/menu/SwitchLanguage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/app/GamePreferences.h"

namespace game {

void SwitchLanguage::Awake() {
    GamePreferences::ChangeLanguage.Subscribe<&SwitchLanguage::GamePreferencesOnChangeLanguage>(
        this);
    subscribed_ = true;
    // The event tells of later changes, so the language already in force has to be applied here.
    ChangeText();
}

void SwitchLanguage::OnDestroy() {
    // The flag is set in Awake, so an object destroyed before it woke does not unsubscribe a
    // handler it never added.
    if (subscribed_)
        GamePreferences::ChangeLanguage
            .Unsubscribe<&SwitchLanguage::GamePreferencesOnChangeLanguage>(this);
    subscribed_ = false;
}

void SwitchLanguage::ChangeText() {
    auto* image = gameObject()->GetComponent<engine::Image>();
    if (!image) {
        engine::Log::Error(DebugName() + ": no Image to show the picture on");
        return;
    }
    switch (GamePreferences::CurrentLanguage()) {
        case GameLanguage::Russian: image->sprite = rus; break;
        case GameLanguage::Spanish: image->sprite = spanish; break;
        case GameLanguage::Italian: image->sprite = italian; break;
        case GameLanguage::Chinese: image->sprite = chinese; break;
        case GameLanguage::German: image->sprite = German; break;
        // A language without a case of its own falls back to the English picture.
        default: image->sprite = eng; break;
    }
}

void SwitchLanguage::Describe(engine::TypeBuilder<SwitchLanguage>& t) {
    t.Name("SwitchLanguage");
    t.Field("rus", &SwitchLanguage::rus);
    t.Field("eng", &SwitchLanguage::eng);
    t.Field("italian", &SwitchLanguage::italian);
    t.Field("spanish", &SwitchLanguage::spanish);
    t.Field("chinese", &SwitchLanguage::chinese);
    t.Field("German", &SwitchLanguage::German);
    t.Operation("ChangeText", &SwitchLanguage::ChangeText);
}

}  // namespace game
