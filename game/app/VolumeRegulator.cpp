#include "game/app/VolumeRegulator.h"

#include "game/app/AccountData.h"

namespace game {

namespace {
// The music follows its slider at 40 %, so that full music never drowns the voices.
constexpr float kMusicScale = 0.4f;
}  // namespace

// At once as well as at every step: a source that plays on awake (the music of a new scene)
// would otherwise start at full volume until the next physics step.
void VolumeRegulator::Awake() {
    if (!_source) _source = GetComponent<engine::AudioSource>();
    Apply();
}

void VolumeRegulator::Start() {
    if (!_source) _source = GetComponent<engine::AudioSource>();
}

void VolumeRegulator::FixedUpdate() {
    engine::AudioSource* source = _source.get();
    if (!source) {
        _source = GetComponent<engine::AudioSource>();
        return;
    }
    Apply(*source);
}

void VolumeRegulator::Apply() {
    if (engine::AudioSource* source = _source.get()) Apply(*source);
}

// Runs for every source at every step: the source is resolved once, and the setter (which
// clamps, then compares) is only called for a value that can differ from the one it holds.
void VolumeRegulator::Apply(engine::AudioSource& source) {
    const float volume = TypeSound == SliderRegulator::TypeSound::Sounds
                             ? AccountData::VolumeSounds()
                             : AccountData::VolumeMusic() * kMusicScale;
    if (volume != source.volume()) source.SetVolume(volume);
}

void VolumeRegulator::Describe(engine::TypeBuilder<VolumeRegulator>& t) {
    t.Name("VolumeRegulator");
    t.Field("TypeSound", &VolumeRegulator::TypeSound);
}

}  // namespace game
