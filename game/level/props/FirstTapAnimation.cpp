/*
 * Hooks a click listener to the object's button in Start and passes only the first click on to the
 * FirstTap of the derived class.
 */
#include "game/level/props/FirstTapAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void FirstTapAnimation::Start() {
    _animator = GetComponent<engine::Animator>();
    _button = GetComponent<engine::Button>();
    if (engine::Button* button = _button.get()) {
        button->onClick.AddListener([self = engine::Ref<FirstTapAnimation>(this)] {
            if (FirstTapAnimation* prop = self.get()) prop->OnClick();
        });
    } else {
        engine::Log::Error(DebugName() + ": needs a button on its object");
    }
}

void FirstTapAnimation::OnClick() {
    if (_isClicked) return;
    // Set before the call, so a click raised from within FirstTap is ignored too.
    _isClicked = true;
    FirstTap();
}

}  // namespace game
