/*
 * Writes the localized text of a key into the Text component beside it, once on Awake and again
 * each time Localization raises LanguageChanged.
 */
#include "game/localization/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/localization/Localization.h"

namespace game {

void LocalizedText::Awake() {
    Localization::LanguageChanged.Subscribe<&LocalizedText::Refresh>(this);
    subscribed_ = true;
    // The event reports only later changes, so the first text has to be fetched here.
    Refresh();
}

void LocalizedText::OnDestroy() {
    // The event holds this object's address, so the subscription must end before the object does.
    if (subscribed_) Localization::LanguageChanged.Unsubscribe<&LocalizedText::Refresh>(this);
    subscribed_ = false;
}

void LocalizedText::Refresh() {
    auto* text = gameObject()->GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Error(DebugName() + ": no Text to show '" + key + "' on");
        return;
    }
    text->text = Localization::Get(key);
}

void LocalizedText::Describe(engine::TypeBuilder<LocalizedText>& t) {
    t.Name("LocalizedText");
    t.Field("key", &LocalizedText::key);
    t.Operation("Refresh", &LocalizedText::Refresh);
}

}  // namespace game
