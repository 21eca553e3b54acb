#include "game/level/props/Level2Spider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void Level2Spider::Start() {
    _animator = GetComponent<engine::Animator>();
    _button = GetComponent<engine::Button>();
    if (engine::Button* button = _button.get()) {
        button->onClick.AddListener([self = engine::Ref<Level2Spider>(this)] {
            if (Level2Spider* prop = self.get()) prop->OnClick();
        });
    } else {
        engine::Log::Error(DebugName() + ": needs a button on its object");
    }
}

void Level2Spider::OnClick() {
    if (_isClicked) return;
    _isClicked = true;
    if (engine::Animator* animator = _animator.get()) animator->Play("Spider");
}

void Level2Spider::Describe(engine::TypeBuilder<Level2Spider>& t) { t.Name("Level2Spider"); }

}  // namespace game
