#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

// The mantis of the second level: the first tap stops it in its pose ("BogomolStop"); later
// taps do nothing.
class Level2Bogomol : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;  // runtime
    engine::Ref<engine::Button> _button;      // runtime; the object carries one
    bool _isClicked = false;                  // runtime: the first tap came

    void Start() override;

    static void Describe(engine::TypeBuilder<Level2Bogomol>& t);

private:
    void OnClick();
};

}  // namespace game
