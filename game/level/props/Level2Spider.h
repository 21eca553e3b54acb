#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

// The spider of the second level: the first tap lets it down on its thread ("Spider"); later
// taps do nothing.
class Level2Spider : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;  // runtime
    engine::Ref<engine::Button> _button;      // runtime; the object carries one
    bool _isClicked = false;                  // runtime: the first tap came

    void Start() override;

    static void Describe(engine::TypeBuilder<Level2Spider>& t);

private:
    void OnClick();
};

}  // namespace game
