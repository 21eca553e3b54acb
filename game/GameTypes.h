#pragma once

namespace game {

// Makes every engine and game component type known by name, so that content can use them.
void RegisterAllTypes();

}  // namespace game
