/*
 * Supplies the first-tap action: it plays one animator state directly, if there's an animator.
 */
#include "game/level/props/Level2Spider.h"

namespace game {

void Level2Spider::FirstTap() {
    if (engine::Animator* animator = _animator.get()) animator->Play("Spider");
}

void Level2Spider::Describe(engine::TypeBuilder<Level2Spider>& t) { t.Name("Level2Spider"); }

}  // namespace game
