#pragma once

#include <cstdint>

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
    // Every regulated source, every step: the usual case (nothing that decides the volume
    // has changed since the last step, and the source still holds what it was given) is
    // decided here, inside the type's batch, without a call or a lookup.
    void FixedUpdate() override {
        if (_seen && _seenAt == Stamp() && TypeSound == _seenType &&
            _seen->volume() == _seenVolume)
            return;
        Regulate();
    }

    static void Describe(engine::TypeBuilder<VolumeRegulator>& t);

private:
    float Wanted() const {
        return TypeSound == SliderRegulator::TypeSound::Sounds
                   ? AccountData::VolumeSounds()
                   : AccountData::VolumeMusic() * kMusicScale;
    }
    // Changes whenever a source may have gone or the volume settings may read differently:
    // while it reads the same, the seen source lives and the wanted volume is the same.
    static std::uint64_t Stamp() {
        return engine::AudioSource::endedCount() + AccountData::VolumesStamp();
    }
    void Apply();
    void Regulate();

    engine::Ref<engine::AudioSource> _source;
    // What the last full step saw: _source resolved, Stamp(), the kind, the source's volume.
    engine::AudioSource* _seen = nullptr;
    std::uint64_t _seenAt = 0;
    SliderRegulator::TypeSound _seenType = SliderRegulator::TypeSound::Sounds;
    float _seenVolume = 0;
};

}  // namespace game
