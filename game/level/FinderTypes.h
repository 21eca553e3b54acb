#pragma once

namespace game {

// Makes the finders and the end-of-level objects known by name to level content.
void RegisterFinderTypes();

}  // namespace game
