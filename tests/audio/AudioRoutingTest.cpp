/*
 * Puts audio sources in a test world, acts on them and reads the outcome from a null device. That
 * device gives two views: an event is a snapshot of the moment it was logged, while Voice looks up
 * the present state of a voice by its id. Together they show how group, volume and mute changes
 * reach voices already under way, and what a source set up through reflected fields does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::NullAudio;
using testing_support::SilentClip;
using testing_support::TestWorld;
using Kind = AudioEvent::Kind;

namespace {

class AudioRoutingTest : public ::testing::Test {
protected:
    TestWorld tw;
    // Declared ahead of english and spanish, whose initialisers read it.
    Asset<AudioMixer> mixer = AudioMixer::Make("Voices", {"English", "Russian", "Spanish"});
    Asset<AudioMixerGroup> english = AudioMixer::Group(mixer, "English");
    Asset<AudioMixerGroup> spanish = AudioMixer::Group(mixer, "Spanish");
    NullAudioDevice& device() { return NullAudio(tw); }
};

TEST_F(AudioRoutingTest, TheEventLogNamesTimeObjectClipGroupVolumeAndKind) {
    GameObject* level = tw->CreateObject("Level");
    auto* s = tw->CreateObject("Finder", level)->AddComponent<AudioSource>();
    s->SetOutputAudioMixerGroup(english);
    s->SetVolume(0.7f);
    tw.SetFrameLength(0.25);
    tw.Frame();
    // The first frame put the clock at 0.25, so the 0.5 s clip ends at 0.75. Three more frames
    // reach 1.00, past that end.
    s->PlayOneShot(SilentClip("FotoShot", 0.5), 0.5f);
    tw.Frames(3);
    const auto& events = device().events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_DOUBLE_EQ(events[0].time, 0.25);
    EXPECT_EQ(events[0].kind, Kind::OneShot);
    EXPECT_EQ(events[0].object, "Level/Finder");
    EXPECT_EQ(events[0].clip, "FotoShot");
    EXPECT_EQ(events[0].group, "Voices/English");
    // The source's 0.7 times the shot's own 0.5.
    EXPECT_FLOAT_EQ(events[0].volume, 0.35f);
    EXPECT_EQ(events[1].ToString(), "0.750 end Level/Finder FotoShot -> Voices/English vol 0.35");
}

TEST_F(AudioRoutingTest, ChangingTheGroupReroutesPlayingVoicesAndLaterOnes) {
    auto* s = tw->CreateObject("Guide")->AddComponent<AudioSource>();
    s->SetOutputAudioMixerGroup(english);
    s->SetClip(SilentClip("Hello", 3));
    s->Play();
    s->PlayOneShot(SilentClip("Way", 3));
    // Moves both live voices to the new group. The log is not rewritten: the start of Way still
    // names the old one.
    s->SetOutputAudioMixerGroup(spanish);
    s->PlayOneShot(SilentClip("What", 3));
    EXPECT_EQ(device().Voice(s->mainVoice())->group, "Voices/Spanish");
    auto starts = device().EventsOf(Kind::OneShot);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(device().Voice(starts[0].voice)->group, "Voices/Spanish");
    EXPECT_EQ(starts[0].group, "Voices/English");  // where it started
    EXPECT_EQ(starts[1].group, "Voices/Spanish");
    s->SetOutputAudioMixerGroup(nullptr);
    EXPECT_EQ(device().Voice(s->mainVoice())->group, "");
}

TEST_F(AudioRoutingTest, VolumeAndMuteReachEveryVoiceOfTheSource) {
    auto* s = tw->CreateObject("Prop")->AddComponent<AudioSource>();
    s->SetClip(SilentClip("Loop", 3));
    s->Play();
    s->PlayOneShot(SilentClip("Tap", 3), 0.5f);
    VoiceId shot = device().EventsOf(Kind::OneShot)[0].voice;
    // The one-shot keeps its own scale, so its voice goes to 0.4 * 0.5 = 0.2 while the main voice
    // gets 0.4.
    s->SetVolume(0.4f);
    EXPECT_FLOAT_EQ(device().Voice(s->mainVoice())->volume, 0.4f);
    EXPECT_FLOAT_EQ(device().Voice(shot)->volume, 0.2f);
    s->SetMute(true);
    EXPECT_EQ(device().Voice(s->mainVoice())->volume, 0.0f);
    EXPECT_EQ(device().Voice(shot)->volume, 0.0f);
    // Muting silences the voices but leaves the stored volume, which is what lets unmuting bring
    // back 0.2.
    EXPECT_FLOAT_EQ(s->volume(), 0.4f);
    s->SetMute(false);
    EXPECT_FLOAT_EQ(device().Voice(shot)->volume, 0.2f);
    s->SetVolume(3);
    EXPECT_EQ(s->volume(), 1.0f);
    s->SetVolume(-1);
    EXPECT_EQ(s->volume(), 0.0f);
}

TEST(AudioMixerTest, GroupLevelsAreDecibelsAndGroupsKeepTheirMixerAlive) {
    EXPECT_FLOAT_EQ(AudioMixerGroup("G", "M", 0).Gain(), 1.0f);
    // Gain is 10^(dB/20): -6.0206 dB gives about 0.5 and +6.0206 dB about 2.
    EXPECT_NEAR(AudioMixerGroup("G", "M", -6.0206f).Gain(), 0.5f, 1e-4);
    EXPECT_NEAR(AudioMixerGroup("G", "M", 6.0206f).Gain(), 2.0f, 1e-3);
    // The formula alone would leave 0.0001 at -80 dB; the result has to be exactly zero.
    EXPECT_EQ(AudioMixerGroup("G", "M", -80).Gain(), 0.0f);
    EXPECT_EQ(AudioMixerGroup("G", "M", NAN).Gain(), 0.0f);

    Asset<AudioMixerGroup> group;
    {
        auto mixer = AudioMixer::Make("Mixer", {"English", "Russian"});
        group = AudioMixer::Group(mixer, "Russian");
        EXPECT_EQ(AudioMixer::Group(mixer, "German"), nullptr);
    }
    // The local mixer handle is gone by now, yet the group must still be usable.
    ASSERT_TRUE(group);
    EXPECT_EQ(group->Path(), "Mixer/Russian");
}

// Content sets a source through its description; a volume out of range is named and clamped.
TEST_F(AudioRoutingTest, ContentSetsTheSourceThroughItsDescription) {
    RegisterAudioTypes();
    const TypeInfo* type = TypeRegistry::Find("AudioSource");
    ASSERT_EQ(type, &TypeOf<AudioSource>());
    GameObject* o;
    {
        // The fields must be filled in before the batch closes, because the source then acts on
        // playOnAwake with the clip, loop flag and group it finds.
        World::Batch batch(tw.world());
        o = tw->CreateObject("Music");
        Component* c = o->AddComponent(*type);
        void* self = type->self(c);
        // Writes straight into the field, past the setters. The cast takes its type from the
        // argument, so that must match the field exactly: 1.5f, not 1.5. A failed ASSERT leaves
        // just this lambda, not the test.
        auto set = [&](const char* field, auto value) {
            const FieldInfo* f = type->FindField(field);
            ASSERT_NE(f, nullptr) << field;
            *static_cast<decltype(value)*>(f->Address(self)) = value;
        };
        set("loop", true);
        set("volume", 1.5f);
        set("playOnAwake", true);
        set("mute", false);
        const FieldInfo* clip = type->FindField("clip");
        ASSERT_EQ(clip->type->kind, FieldKind::Asset);
        clip->type->setAsset(clip->Address(self), SilentClip("Theme", 60));
        const FieldInfo* group = type->FindField("outputAudioMixerGroup");
        ASSERT_EQ(group->type->kind, FieldKind::Asset);
        group->type->setAsset(group->Address(self), english);
    }
    auto* s = o->GetComponent<AudioSource>();
    EXPECT_TRUE(tw.log().Contains("AudioSource on 'Music': volume 1.5"));
    EXPECT_EQ(s->volume(), 1.0f);
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(device().events().size(), 1u);
    EXPECT_EQ(device().events()[0].ToString(), "0.000 play Music Theme -> Voices/English vol 1.00");
    tw.Advance(61);
    EXPECT_TRUE(s->isPlaying());  // looping
    EXPECT_TRUE(s->CallOperation("Stop"));
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioRoutingTest, ANewDeviceHearsTheVoicesAlreadyPlaying) {
    auto* s = tw->CreateObject("Music")->AddComponent<AudioSource>();
    s->SetClip(SilentClip("Theme", 10));
    s->Play();
    tw.Advance(1);
    auto replacement = std::make_unique<NullAudioDevice>();
    // Taken before the move, which leaves replacement empty.
    NullAudioDevice* fresh = replacement.get();
    InstallAudio(tw.world(), std::move(replacement));
    // The voice already running is announced to the new device as a Play event.
    ASSERT_EQ(fresh->events().size(), 1u);
    EXPECT_EQ(fresh->events()[0].kind, Kind::Play);
    s->Stop();
    EXPECT_EQ(fresh->EventsOf(Kind::Stop).size(), 1u);
}

}  // namespace
