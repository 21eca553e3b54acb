/*
 * Passes a build index from a level button straight to the current world's LoadScene, keeping no
 * state of its own.
 */
#include "game/menu/LevelButtonLoader.h"

#include "engine/core/World.h"

namespace game {

void LevelButtonLoader::Load(int buildIndex) {
    engine::World::Current().LoadScene(buildIndex);
}

void LevelButtonLoader::Describe(engine::TypeBuilder<LevelButtonLoader>& t) {
    t.Name("LevelButtonLoader");
    t.Operation("Load", &LevelButtonLoader::Load);
}

}  // namespace game
