#pragma once

namespace game {

// Makes the guide's component types known by name, so that level content can load them.
void RegisterGuideTypes();

}  // namespace game
