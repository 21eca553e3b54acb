/*
 * Registers the two guide components by asking the engine for each one's type description.
 */
#include "game/guide/GuideTypes.h"

#include "engine/core/Reflection.h"
#include "game/guide/PomsyController.h"
#include "game/guide/PomsyGameController.h"

namespace game {

void RegisterGuideTypes() {
    engine::TypeOf<PomsyGameController>();
    engine::TypeOf<PomsyController>();
}

}  // namespace game
