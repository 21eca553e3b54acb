#pragma once

namespace game {

// Makes the application core's component types known by name to content files.
void RegisterAppTypes();

}  // namespace game
