/*
 * Runs the registration functions of the engine and then of the game's modules, one after another.
 * It keeps no state and checks no result; a new group of types needs its own call here.
 */
#include "cli/GameTypes.h"

#include "engine/data/EngineTypes.h"
#include "game/app/AppTypes.h"
#include "game/app/startup/AppStartup.h"
#include "game/guide/GuideTypes.h"
#include "game/level/FinderTypes.h"
#include "game/level/LevelTypes.h"
#include "game/level/props/PropTypes.h"
#include "game/menu/MenuLinkTypes.h"
#include "game/minigames/MiniGameTypes.h"

namespace cli {

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    game::RegisterAppTypes();
    game::AppStartup::RegisterTypes();
    game::RegisterMenuLinkTypes();
    game::RegisterGuideTypes();
    game::RegisterLevelTypes();
    game::RegisterFinderTypes();
    game::RegisterPropTypes();
    game::RegisterMiniGameTypes();
}

}  // namespace cli
