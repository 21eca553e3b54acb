#pragma once

#include <functional>
#include <string>
#include <typeindex>

#include "engine/data/AssetLoaders.h"

namespace engine {

// The loaders of the engine's own asset types, one function per engine module.
using AssetLoaderAdder = std::function<void(std::type_index, AssetLoaderInfo)>;

void AddStandardAssetLoaders(const AssetLoaderAdder& add);
void AddAudioAssetLoaders(const AssetLoaderAdder& add);
void AddAnimationAssetLoaders(const AssetLoaderAdder& add);
void AddSpriteAssetLoader(const AssetLoaderAdder& add);

}  // namespace engine
