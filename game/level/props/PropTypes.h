#pragma once

namespace game {

// Registers the props' component and record types by name, for content files.
void RegisterPropTypes();

}  // namespace game
