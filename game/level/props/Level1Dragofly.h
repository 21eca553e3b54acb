#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

// The dragonflies of the first level: their flight is animator layer 1, switched on and off
// by events bound in the content.
class Level1Dragofly : public engine::Component {
public:
    static constexpr int kFlightLayer = 1;

    engine::Ref<engine::Animator> _animator;  // runtime

    void StartFly();
    void StopFly();

    void Start() override;

    static void Describe(engine::TypeBuilder<Level1Dragofly>& t);
};

}  // namespace game
