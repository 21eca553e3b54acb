#pragma once

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/AudioMixerContainer.h"
#include "game/app/GameLanguage.h"
#include "game/app/GamePreferences.h"
#include "game/app/PreferenceKeys.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/FreshRun.h"
#include "tests/support/TestWorld.h"

namespace game_test {

// A "Mixer" object that routes the voices of English, Russian, Italian and Spanish to the
// groups of those names in `mixer`, as a level scene's mixer container does.
inline game::AudioMixerContainer* AddLanguageMixers(
    testing_support::TestWorld& tw, const engine::Asset<engine::AudioMixer>& mixer) {
    auto* container = tw->CreateObject("Mixer")->AddComponent<game::AudioMixerContainer>();
    container->englishMixerGroup = engine::AudioMixer::Group(mixer, "English");
    container->russianMixerGroup = engine::AudioMixer::Group(mixer, "Russian");
    container->italianMixerGroup = engine::AudioMixer::Group(mixer, "Italian");
    container->spanishMixerGroup = engine::AudioMixer::Group(mixer, "Spanish");
    return container;
}

// The language the game speaks next. None is never set through the preference (it is the
// "not read yet" value): a stored None comes from the store, so it is written there.
inline void SetLanguage(game::GameLanguage language) {
    if (language == game::GameLanguage::None)
        engine::PlayerPrefs::SetInt(game::PrefKeys::Language, static_cast<int>(language));
    else
        game::GamePreferences::CurrentLanguage(language);
}

// A fresh run and a test world whose voices go to the language groups of `mixer`, as in a
// level scene. Fixtures that build a level on it call SetUp first.
class LanguageWorldTest : public ::testing::Test {
public:
    explicit LanguageWorldTest(double frameLength) : tw(frameLength) {}

    void SetUp() override { AddLanguageMixers(tw, mixer); }

    engine::NullAudioDevice& device() { return testing_support::NullAudio(tw); }
    double now() { return tw->time().exactTime; }

    testing_support::FreshRun fresh;
    testing_support::TestWorld tw;
    engine::Asset<engine::AudioMixer> mixer =
        engine::AudioMixer::Make("Mixer", {"English", "Russian", "Italian", "Spanish"});
};

}  // namespace game_test
