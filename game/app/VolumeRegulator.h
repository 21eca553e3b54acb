#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/app/SliderRegulator.h"

namespace game {

// Applies the sounds or the music volume to an audio source at every physics step. No event
// says that a setting changed: a new value reaches every source within one step.
class VolumeRegulator : public engine::Component {
public:
    SliderRegulator::TypeSound TypeSound = SliderRegulator::TypeSound::Sounds;

    void SetSource(engine::AudioSource* source) { _source = source; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    static void Describe(engine::TypeBuilder<VolumeRegulator>& t);

private:
    void Apply();
    void Apply(engine::AudioSource& source);

    engine::Ref<engine::AudioSource> _source;
};

}  // namespace game
