/*
 * Supplies the first-tap action: it logs the state's name and plays that state directly, without a
 * trigger.
 */
#include "game/level/props/Level2Bogomol.h"

#include "engine/core/Log.h"

namespace game {

void Level2Bogomol::FirstTap() {
    engine::Log::Info("BogomolStop");
    if (engine::Animator* animator = _animator.get()) animator->Play("BogomolStop");
}

void Level2Bogomol::Describe(engine::TypeBuilder<Level2Bogomol>& t) { t.Name("Level2Bogomol"); }

}  // namespace game
