#pragma once

namespace game {

// The string table asset and the localization components, for the content loader.
void RegisterLocalizationTypes();

}  // namespace game
