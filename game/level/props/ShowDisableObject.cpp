/*
 * Flips a remembered on/off state at each click and applies it to the target object. Start
 * supplies the button and tap receiver if the object lacks them.
 */
#include "game/level/props/ShowDisableObject.h"

#include "engine/ui/Button.h"
#include "engine/ui/TapReceiver.h"

namespace game {

void ShowDisableObject::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) button = AddComponent<engine::Button>();
    button->onClick.AddListener([self = engine::Ref<ShowDisableObject>(this)] {
        if (ShowDisableObject* prop = self.get()) prop->OnClick();
    });
    auto* receiver = GetComponent<engine::TapReceiver>();
    if (!receiver) receiver = AddComponent<engine::TapReceiver>();
    receiver->ignoreReversedGraphics = false;
}

void ShowDisableObject::OnClick() {
    // The target's real state is never read: if something else hides it after the first tap, the
    // second just hides it again.
    IsOnOff = !IsOnOff;
    if (engine::GameObject* target = showDisableObject.get()) target->SetActive(IsOnOff);
}

void ShowDisableObject::Describe(engine::TypeBuilder<ShowDisableObject>& t) {
    t.Name("ShowDisableObject");
    t.Field("showDisableObject", &ShowDisableObject::showDisableObject);
    t.Operation("OnClick", &ShowDisableObject::OnClick);
}

}  // namespace game
