#include "game/app/VolumeRegulator.h"

namespace game {

// At once as well as at every step: a source that plays on awake (the music of a new scene)
// would otherwise start at full volume until the next physics step.
void VolumeRegulator::Awake() {
    if (!_source) SetSource(GetComponent<engine::AudioSource>());
    Apply();
}

void VolumeRegulator::Start() {
    if (!_source) SetSource(GetComponent<engine::AudioSource>());
}

void VolumeRegulator::Apply() {
    if (engine::AudioSource* source = _source.get()) source->SetVolume(Wanted());
}

void VolumeRegulator::Regulate() {
    _seen = _source.get();
    if (!_seen) {
        SetSource(GetComponent<engine::AudioSource>());
        return;
    }
    _seen->SetVolume(Wanted());
    _seenAt = Stamp();
    _seenType = TypeSound;
    _seenVolume = _seen->volume();
}

void VolumeRegulator::Describe(engine::TypeBuilder<VolumeRegulator>& t) {
    t.Name("VolumeRegulator");
    t.Field("TypeSound", &VolumeRegulator::TypeSound);
}

}  // namespace game
