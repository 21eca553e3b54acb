/*
 * Hands out the mixer group of the current language from one persistent container. The first
 * GetMixer call of a run clones the "Mixer" resource, the clone's Awake claims the instance, and
 * later calls go straight to GetByLanguage. The language is read on each call, so a group fetched
 * earlier does not follow a language change.
 */
#include "game/app/AudioMixerContainer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "game/app/GamePreferences.h"

namespace game {

engine::PerRunRef<AudioMixerContainer> AudioMixerContainer::instance;

engine::Asset<engine::AudioMixerGroup> AudioMixerContainer::GetMixer() {
    if (!instance) {
        auto* resource = engine::Resources::Load<AudioMixerContainer>("Mixer");
        // A failed load leaves the instance empty, so the next call tries again and logs again;
        // callers must accept a null group.
        if (!resource) {
            engine::Log::Error("Resource 'Mixer' has no AudioMixerContainer");
            return nullptr;
        }
        engine::GameObject* clone = engine::Instantiate(*resource->gameObject());
        // The clone's creation makes it the instance.
        auto* container = clone->GetComponent<AudioMixerContainer>();
        // The container found on the clone is used only when Awake left no instance behind.
        return (instance ? instance.get() : container)->GetByLanguage();
    }
    return instance->GetByLanguage();
}

engine::Asset<engine::AudioMixerGroup> AudioMixerContainer::GetByLanguage() const {
    switch (GamePreferences::CurrentLanguage()) {
        case GameLanguage::Russian: return russianMixerGroup;
        case GameLanguage::Spanish: return spanishMixerGroup;
        case GameLanguage::Italian: return italianMixerGroup;
        default: return englishMixerGroup;  // English, Chinese, German, None
    }
}

void AudioMixerContainer::Awake() {
    // A second container destroys its whole object and leaves the instance, and so the groups in
    // use, as they were.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void AudioMixerContainer::Describe(engine::TypeBuilder<AudioMixerContainer>& t) {
    t.Name("AudioMixerContainer");
    t.Field("englishMixerGroup", &AudioMixerContainer::englishMixerGroup);
    t.Field("russianMixerGroup", &AudioMixerContainer::russianMixerGroup);
    t.Field("italianMixerGroup", &AudioMixerContainer::italianMixerGroup);
    t.Field("spanishMixerGroup", &AudioMixerContainer::spanishMixerGroup);
}

}  // namespace game
