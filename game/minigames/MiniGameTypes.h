#pragma once

namespace game {

// Makes the two mini games and their pieces known by name to content.
void RegisterMiniGameTypes();

}  // namespace game
