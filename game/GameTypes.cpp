/*
 * Gathers the type registration of the engine and of the game's areas into one call, engine first;
 * a new area's register function has to be called from this list to take part.
 */
#include "game/GameTypes.h"

#include "engine/data/EngineTypes.h"
#include "game/app/AppTypes.h"
#include "game/app/startup/AppStartup.h"
#include "game/guide/GuideTypes.h"
#include "game/level/FinderTypes.h"
#include "game/level/LevelTypes.h"
#include "game/level/props/PropTypes.h"
#include "game/menu/MenuTypes.h"
#include "game/minigames/MiniGameTypes.h"

namespace game {

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    RegisterAppTypes();
    AppStartup::RegisterTypes();
    RegisterMenuTypes();
    RegisterGuideTypes();
    RegisterLevelTypes();
    RegisterFinderTypes();
    RegisterPropTypes();
    RegisterMiniGameTypes();
}

}  // namespace game
