/*
 * Switches an animator layer fully on or off by its weight, using the animator that Start looked
 * up. Until Start has run, or without an animator, both calls do nothing.
 */
#include "game/level/props/Level1Dragofly.h"

#include "engine/core/GameObject.h"

namespace game {

void Level1Dragofly::Start() { _animator = GetComponent<engine::Animator>(); }

void Level1Dragofly::StartFly() {
    if (engine::Animator* animator = _animator.get()) animator->SetLayerWeight(kFlightLayer, 1);
}

void Level1Dragofly::StopFly() {
    if (engine::Animator* animator = _animator.get()) animator->SetLayerWeight(kFlightLayer, 0);
}

void Level1Dragofly::Describe(engine::TypeBuilder<Level1Dragofly>& t) {
    t.Name("Level1Dragofly");
    t.Operation("StartFly", &Level1Dragofly::StartFly);
    t.Operation("StopFly", &Level1Dragofly::StopFly);
}

}  // namespace game
