/*
 * Runs TypeOf once for each level type and drops the results, since the calls matter only for
 * making the types known.
 */
#include "game/level/LevelTypes.h"

#include "engine/core/Reflection.h"
#include "game/level/IconPopupController.h"
#include "game/level/Level.h"
#include "game/level/Level4.h"
#include "game/level/LevelRecords.h"
#include "game/level/MiniGame.h"
#include "game/level/Salut.h"
#include "game/menu/LinkSettings.h"

namespace game {

void RegisterLevelTypes() {
    // Level::links reads the links file.
    LinkSettings::RegisterAssetType();
    engine::TypeOf<Level>();
    engine::TypeOf<IconPopupController>();
    engine::TypeOf<MiniGame>();
    engine::TypeOf<Salut>();
    engine::TypeOf<Level4>();
    // These three are plain records, not components: Level holds them as elements of PanelItems,
    // CategorizedAnimals and FinalItems.
    engine::TypeOf<AnimalObject>();
    engine::TypeOf<CategorizedAnimalObjects>();
    engine::TypeOf<FinalObject>();
}

}  // namespace game
