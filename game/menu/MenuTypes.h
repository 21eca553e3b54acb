#pragma once

namespace game {

// The menu scene's components: its flow, the language panel, the settings and the links.
void RegisterMenuTypes();

}  // namespace game
