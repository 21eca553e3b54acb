/*
 * Builds one audio source for an owning component and keeps it on the mixer group of the current
 * language: Setup stores the source and subscribes Reroute to language changes, and Release ends
 * that subscription.
 */
#include "game/app/VoicedSource.h"

#include "engine/core/GameObject.h"
#include "game/app/AudioMixerContainer.h"
#include "game/app/GamePreferences.h"
#include "game/app/VolumeRegulator.h"

namespace game {

engine::AudioSource* VoicedSource::Setup(engine::Component& owner) {
    engine::GameObject* object = owner.gameObject();
    auto* source = object->AddComponent<engine::AudioSource>();
    source_ = source;
    source->SetOutputAudioMixerGroup(AudioMixerContainer::GetMixer());
    GamePreferences::ChangeLanguage.Subscribe<&VoicedSource::Reroute>(this);
    subscribed_ = true;
    auto* regulator = object->AddComponent<VolumeRegulator>();
    regulator->TypeSound = SliderRegulator::TypeSound::Sounds;
    regulator->SetSource(source);
    return source;
}

void VoicedSource::Reroute() {
    if (auto* source = source_.get()) source->SetOutputAudioMixerGroup(AudioMixerContainer::GetMixer());
}

void VoicedSource::Release() {
    // The destructor calls Release again after an owner's own call, and the flag turns that second
    // call into nothing.
    if (!subscribed_) return;
    GamePreferences::ChangeLanguage.Unsubscribe<&VoicedSource::Reroute>(this);
    subscribed_ = false;
}

}  // namespace game
