#pragma once

namespace engine {

// Makes every component type of the engine known by name, so that content files can name
// them before any code has touched them. Cheap after the first call.
void RegisterEngineTypes();

}  // namespace engine
