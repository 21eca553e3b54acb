#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/app/AccountData.h"
#include "game/app/SliderRegulator.h"

namespace game {

// Applies the sounds or the music volume to an audio source at every physics step. No event
// says that a setting changed: a new value reaches every source within one step.
class VolumeRegulator : public engine::Component {
public:
    // The music follows its slider at 40 %, so that full music never drowns the voices.
    static constexpr float kMusicScale = 0.4f;

    SliderRegulator::TypeSound TypeSound = SliderRegulator::TypeSound::Sounds;

    void SetSource(engine::AudioSource* source) {
        _source = source;
        _seen = nullptr;
    }

    void Awake() override;
    void Start() override;
    // Every regulated source, every step: the usual case (the source is the one seen at the
    // last step and already holds the volume) is decided here, inside the type's batch,
    // without a call or a handle lookup.
    void FixedUpdate() override {
        const float volume = Wanted();
        if (_seen && _seenWhileEnded == engine::AudioSource::endedCount() &&
            volume == _seen->volume() && volume >= 0 && volume <= 1)
            return;
        Regulate(volume);
    }

    static void Describe(engine::TypeBuilder<VolumeRegulator>& t);

private:
    float Wanted() const {
        return TypeSound == SliderRegulator::TypeSound::Sounds
                   ? AccountData::VolumeSounds()
                   : AccountData::VolumeMusic() * kMusicScale;
    }
    void Apply();
    void Regulate(float volume);

    engine::Ref<engine::AudioSource> _source;
    // The source as _source resolved at the last step, and AudioSource::endedCount() then:
    // good for as long as no source has gone since.
    engine::AudioSource* _seen = nullptr;
    std::uint64_t _seenWhileEnded = 0;
};

}  // namespace game
