#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

// A prop that reacts to its first tap only: the button on its object calls FirstTap once,
// later taps do nothing. Each prop says what its first tap does.
class FirstTapAnimation : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;  // runtime
    engine::Ref<engine::Button> _button;      // runtime; the object carries one
    bool _isClicked = false;                  // runtime: the first tap came

    void Start() override;

protected:
    virtual void FirstTap() = 0;

private:
    void OnClick();
};

}  // namespace game
