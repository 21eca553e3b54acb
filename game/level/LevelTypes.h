#pragma once

namespace game {

// Makes the level controller, its popup, the mini game base, the fireworks and level 4's
// scenery known by name to content. The finders register themselves in RegisterFinderTypes.
void RegisterLevelTypes();

}  // namespace game
