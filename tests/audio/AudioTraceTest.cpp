/*
 * Compares the text lines traced on the Sound channel when voices start, stop and end. Take hands
 * over the lines gathered so far and empties the recorder, so each check covers what happened
 * since the one before. The last word of a line tells the voice's role: once for a one-shot, loop
 * or main for the main clip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using namespace engine;
using testing_support::TestWorld;
using testing_support::TraceRecorder;
using Lines = std::vector<std::string>;

namespace {

class AudioTraceTest : public ::testing::Test {
protected:
    TestWorld tw{0.25};
    TraceRecorder trace{TraceBit(TraceChannel::Sound)};
    Asset<AudioMixerGroup> english;
    Asset<AudioClip> shutter = AudioClip::Silent("shutter", 0.5, 8000);
    Asset<AudioClip> music = AudioClip::Silent("menu", 2, 8000);

    void SetUp() override {
        // This handle ends with SetUp; english is what the tests hold on to.
        auto mixer = std::make_shared<AudioMixer>();
        mixer->name = "Mixer";
        mixer->groups.emplace_back("English", "Mixer", -6.0206f);  // half the level
        english = AudioMixer::Group(mixer, "English");
        // Keyed by the clip's address. The music clip gets no path, so its lines fall back to its
        // name.
        trace.paths[shutter.get()] = "audio/sfx/shutter.ogg";
    }
};

TEST_F(AudioTraceTest, StartsStopsAndEndsNameSourceClipGroupVolumeAndKind) {
    GameObject* level = tw->CreateObject("Level");
    auto* finder = tw->CreateObject("Item 1", level)->AddComponent<AudioSource>();
    finder->SetOutputAudioMixerGroup(english);
    finder->SetVolume(0.8f);
    auto* radio = tw->CreateObject("Music")->AddComponent<AudioSource>();
    radio->SetClip(music);
    radio->SetLoop(true);

    tw.Frame();
    // Traced as 0.2: source volume 0.8, shot scale 0.5 and group gain 0.5 multiplied.
    finder->PlayOneShot(shutter, 0.5f);
    radio->Play();
    EXPECT_EQ(trace.Take(),
              (Lines{"sound start \"Level/Item 1\" clip=audio/sfx/shutter.ogg group=Mixer/English "
                     "vol=0.2 once",
                     "sound start Music clip=menu group=- vol=1 loop"}))
        << "the clip's path when the content knows it, else its name";

    // Two frames of 0.25 s cover the 0.5 s shutter. The looping 2 s music adds no line.
    tw.Frames(2);  // the shutter plays to its end
    EXPECT_EQ(trace.Take(), Lines{"sound end \"Level/Item 1\" clip=audio/sfx/shutter.ogg "
                                  "group=Mixer/English vol=0.2 once"});

    finder->SetClip(music);
    finder->Play();
    // The change itself is not traced, but the stop that follows shows volume 0 where the start
    // had 0.8 * 0.5 = 0.4.
    finder->SetMute(true);
    finder->Stop();
    radio->SetVolume(0.4f);
    radio->Stop();
    EXPECT_EQ(trace.Take(),
              (Lines{"sound start \"Level/Item 1\" clip=menu group=Mixer/English vol=0.4 main",
                     "sound stop \"Level/Item 1\" clip=menu group=Mixer/English vol=0 main",
                     "sound stop Music clip=menu group=- vol=0.4 loop"}))
        << "a stop tells the volume at that moment";
}

TEST_F(AudioTraceTest, DeactivatingASourceTracesTheStopOfEachOfItsVoices) {
    auto* source = tw->CreateObject("Guide")->AddComponent<AudioSource>();
    source->PlayOneShot(shutter);
    source->PlayOneShot(music);
    // Discards the two start lines, leaving the stops to be compared alone.
    trace.Take();
    source->gameObject()->SetActive(false);
    EXPECT_EQ(trace.Take(),
              (Lines{"sound stop Guide clip=audio/sfx/shutter.ogg group=- vol=1 once",
                     "sound stop Guide clip=menu group=- vol=1 once"}));
}

}  // namespace
