#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

// Freezes its own animator where it is and starts another one, when an event bound in the
// content (a tap, an animation) calls OnPlayOtherAnimation.
class PlayOtherAnimation : public engine::Component {
public:
    engine::Ref<engine::Animator> OtherAnimation;
    float DefaultSpeed = 1;
    engine::Ref<engine::Animator> _animator;  // runtime

    void OnPlayOtherAnimation();

    void Start() override;

    std::vector<std::pair<std::string, std::string>> ContentProblems() const;
    static void Describe(engine::TypeBuilder<PlayOtherAnimation>& t);
};

}  // namespace game
