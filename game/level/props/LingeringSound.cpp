/*
 * Plays a clip on a fresh object that destroys itself once the clip's length has passed.
 */
#include "game/level/props/LingeringSound.h"

#include "engine/core/World.h"

namespace game {

engine::GameObject* LingeringSound::Play(const engine::Asset<engine::AudioClip>& clip,
                                         float volume, const std::string& name) {
    if (!clip) return nullptr;
    engine::GameObject* carrier = engine::World::Current().CreateObject(name);
    auto* sound = carrier->AddComponent<LingeringSound>();
    // Used without a null check: Awake must have set up the voice by the time AddComponent
    // returns.
    engine::AudioSource* source = sound->source();
    source->SetVolume(volume);
    source->PlayOneShot(clip);
    // The coroutine runs on the carrier itself, so hiding or removing the caller does not stop the
    // cleanup.
    sound->StartCoroutine(sound->RemoveAfter(clip->length()));
    return carrier;
}

void LingeringSound::Awake() { voice_.Setup(*this); }

void LingeringSound::OnDestroy() { voice_.Release(); }

engine::Routine LingeringSound::RemoveAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    engine::Destroy(gameObject());
}

void LingeringSound::Describe(engine::TypeBuilder<LingeringSound>& t) {
    t.Name("LingeringSound");
}

}  // namespace game
