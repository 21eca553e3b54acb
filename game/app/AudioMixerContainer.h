#pragma once

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/PerRunRef.h"

namespace game {

// The single, persistent holder of the language mixer groups, made on demand from the
// application resource "Mixer".
class AudioMixerContainer : public engine::Component {
public:
    engine::Asset<engine::AudioMixerGroup> englishMixerGroup;  // also every other language
    engine::Asset<engine::AudioMixerGroup> russianMixerGroup;
    engine::Asset<engine::AudioMixerGroup> italianMixerGroup;
    engine::Asset<engine::AudioMixerGroup> spanishMixerGroup;

    // The group of the current game language; the first call of a run loads and clones the
    // "Mixer" resource.
    static engine::Asset<engine::AudioMixerGroup> GetMixer();
    engine::Asset<engine::AudioMixerGroup> GetByLanguage() const;

    void Awake() override;

    static void Describe(engine::TypeBuilder<AudioMixerContainer>& t);

private:
    static engine::PerRunRef<AudioMixerContainer> instance;
};

}  // namespace game
