#include "game/app/VolumeRegulator.h"

#include "game/app/AccountData.h"

namespace game {

namespace {
// The music follows its slider at 40 %, so that full music never drowns the voices.
constexpr float kMusicScale = 0.4f;
}  // namespace

void VolumeRegulator::Start() {
    if (!_source) _source = GetComponent<engine::AudioSource>();
}

void VolumeRegulator::FixedUpdate() {
    engine::AudioSource* source = _source.get();
    if (!source) {
        _source = GetComponent<engine::AudioSource>();
        return;
    }
    source->SetVolume(TypeSound == SliderRegulator::TypeSound::Sounds
                          ? AccountData::VolumeSounds()
                          : AccountData::VolumeMusic() * kMusicScale);
}

void VolumeRegulator::Describe(engine::TypeBuilder<VolumeRegulator>& t) {
    t.Name("VolumeRegulator");
    t.Field("TypeSound", &VolumeRegulator::TypeSound);
}

}  // namespace game
