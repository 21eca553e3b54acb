/*
 * Names four component types through TypeOf and drops the results, since the calls are made for
 * their registering effect; run it before loading content that uses these names.
 */
#include "game/app/AppTypes.h"

#include "engine/core/Reflection.h"
#include "game/app/AudioMixerContainer.h"
#include "game/app/MainThreadDispatcher.h"
#include "game/app/MusicController.h"
#include "game/app/VolumeRegulator.h"

namespace game {

void RegisterAppTypes() {
    engine::TypeOf<MainThreadDispatcher>();
    engine::TypeOf<AudioMixerContainer>();
    engine::TypeOf<VolumeRegulator>();
    engine::TypeOf<MusicController>();
}

}  // namespace game
