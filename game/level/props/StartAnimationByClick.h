#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

// A tap fires the animator trigger "Show" after a delay. Taps are not filtered: two taps
// within the delay fire it twice. The object carries a button and an animator.
class StartAnimationByClick : public engine::Component {
public:
    float _delay = 0;
    engine::Ref<engine::Animator> _animator;  // runtime
    static const std::int32_t Show;

    void Play();

    void Awake() override;

    static void Describe(engine::TypeBuilder<StartAnimationByClick>& t);

private:
    engine::Routine PlayAnimation();
};

}  // namespace game
