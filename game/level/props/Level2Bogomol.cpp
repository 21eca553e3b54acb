#include "game/level/props/Level2Bogomol.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void Level2Bogomol::Start() {
    _animator = GetComponent<engine::Animator>();
    _button = GetComponent<engine::Button>();
    if (engine::Button* button = _button.get()) {
        button->onClick.AddListener([self = engine::Ref<Level2Bogomol>(this)] {
            if (Level2Bogomol* prop = self.get()) prop->OnClick();
        });
    } else {
        engine::Log::Error(DebugName() + ": needs a button on its object");
    }
}

void Level2Bogomol::OnClick() {
    if (_isClicked) return;
    _isClicked = true;
    engine::Log::Info("BogomolStop");
    if (engine::Animator* animator = _animator.get()) animator->Play("BogomolStop");
}

void Level2Bogomol::Describe(engine::TypeBuilder<Level2Bogomol>& t) { t.Name("Level2Bogomol"); }

}  // namespace game
