/*
 * Passes the caller's adder on to the audio, animation and sprite registrations.
 */
#include "engine/data/StandardAssetLoaders.h"

namespace engine {

void AddStandardAssetLoaders(const AssetLoaderAdder& add) {
    AddAudioAssetLoaders(add);
    AddAnimationAssetLoaders(add);
    AddSpriteAssetLoader(add);
}

}  // namespace engine
