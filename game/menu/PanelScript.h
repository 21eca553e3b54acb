#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace game {

// Opens an animated panel: a control's click is bound to StartAnim.
class PanelScript : public engine::Component {
public:
    engine::Ref<engine::Animator> PanelAnimator;

    void StartAnim();

    static void Describe(engine::TypeBuilder<PanelScript>& t);
};

}  // namespace game
