/*
 * Checks what an SDL audio device mixes: a test sends voice commands as the game would, pulls
 * frames as the output would, and compares the samples with values worked out by hand. A voice
 * keeps its position between pulls, so an expected value depends on how many frames were pulled
 * before it. Slot counts are read after Update has run. The later tests replace the direct pulls
 * with a second thread, drive the device through the engine's audio system, and open it with SDL's
 * own callback or with no usable driver.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "sdl/module/SdlAudioDevice.h"
#include "sdl/module/VoiceMixer.h"
#include "tests/support/AllocationCounter.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using sdlfront::SdlAudioDevice;
using sdlfront::VoiceMixer;

namespace {

// Devices and clips share this rate unless a test says otherwise, so one clip frame is one output
// frame and the expected values need no resampling.
constexpr int kRate = 48000;

// A mono clip whose frame i is (i + 1) / 1000: every sample tells where it came from.
Asset<AudioClip> Ramp(int frames, int rate = kRate) {
    std::vector<float> samples(static_cast<std::size_t>(frames));
    // Counting from 1 keeps the first frame apart from silence: frame 0 is 0.001 and frame 99 is
    // 0.1.
    for (int i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = (i + 1) / 1000.0f;
    return AudioClip::FromSamples("Ramp", rate, 1, std::move(samples));
}

VoiceStart Voice(VoiceId id, Asset<AudioClip> clip, float volume = 1,
                 Asset<AudioMixerGroup> group = nullptr) {
    VoiceStart s;
    s.voice = id;
    s.clip = std::move(clip);
    s.volume = volume;
    s.group = std::move(group);
    return s;
}

// Pulls frames out of the device as its audio callback would.
std::vector<float> Pull(SdlAudioDevice& device, int frames) {
    // The filler lies outside the -1 to 1 output range, so a sample that Render leaves unwritten
    // shows up as a wrong value instead of passing for silence.
    std::vector<float> out(static_cast<std::size_t>(frames * device.channels()), -9.0f);
    device.Render(out.data(), frames);
    return out;
}

TEST(SdlAudioDevice, MixesEachVoiceAtItsVolumeTimesItsGroupGain) {
    SdlAudioDevice device(kRate, 2);
    auto mixer = AudioMixer::Make("Mixer", {"Music"});
    // This is a copy of the mixer's group, so the volume set below belongs to this object, which
    // is also the one handed to the voices.
    auto music = std::make_shared<AudioMixerGroup>(*AudioMixer::Group(mixer, "Music"));
    // Decibels become a factor by 10^(dB / 20), and 10^(-6.0206 / 20) is 0.5.
    music->volumeDb = -6.0206f;  // half
    device.StartVoice(Voice(1, Ramp(100), 0.5f));
    std::vector<float> out = Pull(device, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(out[2 * i], 0.5f * (i + 1) / 1000.0f) << "frame " << i;
        EXPECT_FLOAT_EQ(out[2 * i + 1], out[2 * i]) << "mono goes to both sides";
    }
    // Both changes act on the voice while it plays. Ten frames are gone, so the next is the
    // eleventh, 0.011, and the group halves it to 0.0055.
    device.SetVoiceVolume(1, 1.0f);
    device.SetVoiceGroup(1, music);
    out = Pull(device, 1);
    EXPECT_NEAR(out[0], 0.5f * 11 / 1000.0f, 1e-6);
    device.SetVoiceGroup(1, nullptr);
    out = Pull(device, 1);
    EXPECT_NEAR(out[0], 12 / 1000.0f, 1e-6);

    // A second voice adds to the first; a voice the device never heard of changes nothing.
    device.StartVoice(Voice(2, Ramp(100), 1.0f, music));
    // Voice 1 is at its thirteenth frame and voice 2 at its first, so the sum is 0.013 + 0.0005 =
    // 0.0135. Neither unknown id may disturb it.
    device.SetVoiceVolume(99, 0.0f);
    device.StopVoice(98, 0);
    out = Pull(device, 1);
    EXPECT_NEAR(out[0], 13 / 1000.0f + 0.5f * 1 / 1000.0f, 1e-6);
}

TEST(SdlAudioDevice, AClipPlaysToItsEndOnceOrLoops) {
    SdlAudioDevice device(kRate, 2);
    device.StartVoice(Voice(1, Ramp(100)));
    VoiceStart looped = Voice(2, Ramp(50), 0.5f);
    looped.loop = true;
    // The position is in seconds, hence the division by the rate: the voice begins at clip frame
    // 40 of 50.
    looped.position = 40.0 / kRate;  // re-announced ten frames before its end
    device.StartVoice(looped);
    const std::vector<float> out = Pull(device, 150);
    // Frame 0 is 0.001 + 0.5 * 0.041 = 0.0215. At frame 10 the loop is back at its first sample,
    // 0.001, and from frame 100 on it is the only voice left.
    auto expected = [](int frame) {
        const float once = frame < 100 ? (frame + 1) / 1000.0f : 0.0f;
        const float loop = 0.5f * (((frame + 40) % 50) + 1) / 1000.0f;
        return once + loop;
    };
    for (int i = 0; i < 150; ++i) ASSERT_NEAR(out[2 * i], expected(i), 1e-6) << "frame " << i;

    // The one that ended gives its slot back; the looping one keeps going until it stops.
    device.Update(0);
    EXPECT_EQ(device.mixer().slotsInUse(), 1);
    // After 150 frames from position 40 the voice is at 190 % 50 = 40 again. With looping off it
    // has ten frames left, so the 60 pulled next run past its end.
    device.SetVoiceLoop(2, false);
    Pull(device, 60);
    EXPECT_FALSE(device.mixer().IsSounding(2));
    device.Update(0);
    EXPECT_EQ(device.mixer().slotsInUse(), 0);
    // With no voice left Render must still write zeros over the filler.
    const std::vector<float> silence = Pull(device, 16);
    for (float s : silence) EXPECT_EQ(s, 0.0f);
}

TEST(SdlAudioDevice, AStoppedVoiceFadesOutAtOnceAndAnEndedOneFinishesItsSamples) {
    SdlAudioDevice device(kRate, 2);
    VoiceStart held =
        Voice(1, AudioClip::FromSamples("Tone", kRate, 1, std::vector<float>(9600, 0.5f)));
    // A constant tone that loops can neither vary nor run out, so a falling output can only come
    // from the fade.
    held.loop = true;
    device.StartVoice(held);
    Pull(device, 32);
    device.StopVoice(1, 0);
    const std::vector<float> out = Pull(device, VoiceMixer::kStopFadeFrames + 32);
    // The fade starts from the full level, falls with each frame and is exactly zero from frame
    // kStopFadeFrames on. A sudden cut would be heard as a click.
    EXPECT_NEAR(out[0], 0.5f, 1e-6);
    for (int i = 1; i < VoiceMixer::kStopFadeFrames; ++i)
        ASSERT_LT(out[2 * i], out[2 * (i - 1)]) << "falling at frame " << i;
    for (int i = VoiceMixer::kStopFadeFrames; i < VoiceMixer::kStopFadeFrames + 32; ++i)
        ASSERT_EQ(out[2 * i], 0.0f) << "silent from frame " << i;
    device.Update(0);
    EXPECT_EQ(device.mixer().slotsInUse(), 0);

    // The game's clock ends a voice while the output, a buffer behind, still owes its last
    // samples: they are played, not cut.
    device.StartVoice(Voice(2, Ramp(100)));
    Pull(device, 60);
    // Unlike StopVoice, EndVoice adds no fade: 60 of 100 frames were pulled, so 40 more follow at
    // full level, from 0.061 at tail frame 0 to 0.1 at frame 39.
    device.EndVoice(2, 0);
    // If this still reached the voice, the tail below would be silent.
    device.SetVoiceVolume(2, 0.0f);  // the game has forgotten the voice
    const std::vector<float> tail = Pull(device, 50);
    EXPECT_NEAR(tail[0], 61 / 1000.0f, 1e-6);
    EXPECT_NEAR(tail[2 * 39], 100 / 1000.0f, 1e-6);
    EXPECT_EQ(tail[2 * 40], 0.0f);
}

TEST(SdlAudioDevice, ClipsAtOtherRatesAreResampledToTheOutput) {
    SdlAudioDevice device(kRate, 1);
    // Half the output rate: every clip frame lasts two output frames, halfway between them.
    device.StartVoice(Voice(1, Ramp(10, kRate / 2)));
    std::vector<float> out = Pull(device, 22);
    // Output frame 1 is 0.0015, midway between clip frames 0.001 and 0.002. Ten clip frames fill
    // 20 output frames; the loop stops at 17, the last one with a clip frame on both sides, and
    // frame 20 is past the end.
    for (int i = 0; i < 18; ++i)
        ASSERT_NEAR(out[i], (1 + i / 2.0f) / 1000.0f, 1e-6) << "frame " << i;
    EXPECT_EQ(out[20], 0.0f);

    // Stereo to a mono output: both sides, averaged.
    SdlAudioDevice mono(kRate, 1);
    // The samples are interleaved, left 0.2 and right 0.6, which average to 0.4.
    mono.StartVoice(Voice(1, AudioClip::FromSamples("Pan", kRate, 2, {0.2f, 0.6f, 0.2f, 0.6f})));
    out = Pull(mono, 2);
    EXPECT_NEAR(out[0], 0.4f, 1e-6);
}

TEST(SdlAudioDevice, LoudMixesAreClampedRatherThanWrapped) {
    SdlAudioDevice device(kRate, 2);
    auto loud = AudioClip::FromSamples("Loud", kRate, 1, std::vector<float>(4800, 0.8f));
    device.StartVoice(Voice(1, loud));
    device.StartVoice(Voice(2, loud));
    // The last argument is a volume of 3, giving -2.4. The limit must apply to the finished sum:
    // clamping each voice first would give 0.8 + 0.8 - 1 = 0.6.
    device.StartVoice(
        Voice(3, AudioClip::FromSamples("Low", kRate, 1, std::vector<float>(4800, -0.8f)), 3));
    const std::vector<float> out = Pull(device, 4);
    EXPECT_FLOAT_EQ(out[0], -0.8f);  // 0.8 + 0.8 - 2.4
    device.StopVoice(3, 0);
    // Once the low voice has faded out, 0.8 + 0.8 = 1.6 remains, which is held at 1.
    Pull(device, VoiceMixer::kStopFadeFrames);
    EXPECT_FLOAT_EQ(Pull(device, 1)[0], 1.0f);
}

TEST(SdlAudioDevice, NeitherTheCallbackNorVolumeChangesAllocate) {
    SdlAudioDevice device(kRate, 2);
    for (VoiceId id = 1; id <= 8; ++id) device.StartVoice(Voice(id, Ramp(4800), 0.1f));
    std::vector<float> buffer(1024 * 2);
    // The count starts after the clips, voices and buffer are made, so only Render and
    // SetVoiceVolume fall inside it. The clips run out in the fifth round, since 5 * 1024 exceeds
    // 4800, so ended voices are covered too.
    const std::size_t before = testing_support::AllocationCount();
    for (int round = 0; round < 10; ++round) {
        device.Render(buffer.data(), 1024);
        for (VoiceId id = 1; id <= 8; ++id) device.SetVoiceVolume(id, 0.05f * round);
    }
    EXPECT_EQ(testing_support::AllocationCount(), before);
}

TEST(SdlAudioDevice, TheGameAndTheAudioThreadShareTheVoicesSafely) {
    LogCapture log;  // the slots may run out now and then
    SdlAudioDevice device(kRate, 2);
    std::atomic<bool> done{false};
    // This thread plays the part of the audio callback, rendering without a break while the main
    // thread sends commands.
    std::thread audio([&] {
        std::vector<float> buffer(256 * 2);
        while (!done.load()) device.Render(buffer.data(), 256);
    });
    auto clip = Ramp(480);
    for (VoiceId id = 1; id <= 3000; ++id) {
        device.StartVoice(Voice(id, clip, 0.2f));
        // On the first pass this is id 0, which was never started. The stops and ends below
        // overlap as well: voice 1 is stopped at id 3 and ended at id 5.
        device.SetVoiceVolume(id - 1, 0.1f);
        if (id % 3 == 0) device.StopVoice(id - 2, 0);
        if (id % 5 == 0) device.EndVoice(id - 4, 0);
        device.Update(0);
    }
    for (VoiceId id = 1; id <= 3000; ++id) device.StopVoice(id, 0);
    // Every slot comes back once the audio thread has played the fades out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Rendering has to go on here, because fades advance only as frames are pulled. The deadline
    // turns a slot that is never returned into a failed check instead of a hang.
    while (device.mixer().slotsInUse() > 0 && std::chrono::steady_clock::now() < deadline) {
        device.Update(0);
        std::this_thread::yield();
    }
    done = true;
    // The thread uses the device, the flag and its own buffer, so it must finish before they go
    // out of scope; destroying a joinable std::thread would end the program.
    audio.join();
    EXPECT_EQ(device.mixer().slotsInUse(), 0);
    EXPECT_EQ(clip.use_count(), 1) << "the mixer holds no clip once its voices are gone";
}

TEST(SdlAudioDevice, PlaysWhatTheAudioSystemStarts) {
    testing_support::TestWorld tw;
    // InstallAudio takes ownership, and the raw pointer is kept only to pull frames from the
    // device.
    auto* device = new SdlAudioDevice(kRate, 2);
    InstallAudio(tw.world(), std::unique_ptr<AudioDevice>(device));
    auto* source = tw->CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::FromSamples("Tone", kRate, 1, std::vector<float>(4800, 0.5f)));
    source->SetVolume(0.5f);
    source->Play();
    tw.Frame();
    // The tone's 0.5 times the source volume 0.5 is 0.25.
    EXPECT_NEAR(Pull(*device, 1)[0], 0.25f, 1e-6);
    source->Stop();
    tw.Frame();
    // One frame more than the fade, so the next pull lies wholly after it.
    Pull(*device, VoiceMixer::kStopFadeFrames + 1);
    EXPECT_EQ(Pull(*device, 1)[0], 0.0f);
}

TEST(SdlAudioDevice, OpensTheSystemOutputAndPlaysThroughItsCallback) {
    std::string why;
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(why);
    // An assertion that stops the test, since the device is dereferenced from here on.
    ASSERT_NE(device, nullptr) << why;
    EXPECT_TRUE(device->hasOutput());
    EXPECT_GT(device->sampleRate(), 0);
    EXPECT_EQ(device->channels(), 2);
    // A short clip: the callback plays it out on SDL's audio thread, and the slot comes back.
    device->StartVoice(Voice(1, Ramp(device->sampleRate() / 100)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device->mixer().slotsInUse() > 0 && std::chrono::steady_clock::now() < deadline) {
        device->Update(0);
        // Nothing here calls Render; the wait leaves time for the callback to pull the frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(device->mixer().slotsInUse(), 0);

    // Paused, nothing is mixed, and voices stopped meanwhile still give their slots back.
    device->SetPaused(true);
    device->StartVoice(Voice(2, Ramp(device->sampleRate())));
    device->StopVoice(2, 0);
    device->Update(0);
    EXPECT_EQ(device->mixer().slotsInUse(), 0);
}

TEST(SdlAudioDevice, WithoutASoundOutputTheGamePlaysSilently) {
    // Set before the device is opened, because SDL reads the variable when audio starts. The
    // earlier value returns when the test ends.
    sdltest::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    testing_support::TestWorld tw;
    std::unique_ptr<AudioDevice> device = SdlAudioDevice::OpenOrSilent();
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(device.get()), nullptr);
    const std::vector<std::string> lines = tw.log().Texts();
    // Must hold before lines[0] is read. It also requires that the fallback is logged exactly
    // once.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("plays silently"), std::string::npos) << lines[0];
}

}  // namespace
