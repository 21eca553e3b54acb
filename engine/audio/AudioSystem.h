#pragma once

#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;
class NullAudioDevice;

// Keeps every voice of a world on one clock and tells the device what to play.
//
// The clock is the world's exact game time (the same clock routines wait on), read at the
// start of each frame: a clip of length L started in a frame at time t plays until exactly
// t + L, so a routine that waits the clip's length after playing it finds it ended, in
// headless runs and tests alike. The game never changes the time scale; at a time scale of
// 1 this clock is the frame clock that real playback follows.
class AudioSystem final : public EngineSystem {
public:
    SystemOrder order() const override { return SystemOrder::Audio; }
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The world's audio system, added with a silent device when it has none.
    static AudioSystem& For(World& world);

    AudioDevice& device() { return *device_; }
    // The device when it is the silent one (tests read its event log), else null.
    NullAudioDevice* nullDevice() const;
    // Replaces the device; voices already playing are announced to the new one at their
    // current positions.
    void SetDevice(std::unique_ptr<AudioDevice> device);

    double now() const { return world_.time().exactTime; }
    std::size_t liveVoiceCount() const { return voices_.size(); }

    // Ends every voice whose end has come, in order of end time, each at its exact end.
    // Runs three times a frame; most frames end nothing.
    void Advance() {
        if (!due_.empty() && due_.top().end <= now() + kTimeTolerance) EndDueVoices();
    }

    void ProcessInput() override { Advance(); }
    void AfterUpdate() override { Advance(); }
    void Render() override;

private:
    friend class AudioSource;

    struct Voice {
        AudioSource* source = nullptr;
        Asset<AudioClip> clip;
        VoiceKind kind = VoiceKind::Main;
        double start = 0;
        double length = 0;
        double end = 0;  // infinity while looping
        float scale = 1;
        bool loop = false;
    };
    struct Due {
        double end;
        VoiceId voice;
        bool operator>(const Due& o) const { return end != o.end ? end > o.end : voice > o.voice; }
    };

    // For AudioSource; none of these advance the clock.
    VoiceId Start(AudioSource& source, const Asset<AudioClip>& clip, VoiceKind kind, float scale);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    double Position(VoiceId voice) const;
    void RefreshVolume(VoiceId voice);
    void SetLoop(VoiceId voice, bool loop);
    void SetGroup(VoiceId voice, const Asset<AudioMixerGroup>& group);
    // Drops a source's voices without telling the device anything (a source that goes away
    // without having been disabled).
    void Forget(const AudioSource& source);

    // The same allowance the scheduler gives waits: sums of 1/60 s frames land a hair short.
    static constexpr double kTimeTolerance = 1e-7;
    void EndDueVoices();
    float VolumeOf(const Voice& v) const;
    void Schedule(VoiceId id, const Voice& v);
    VoiceStart Announcement(VoiceId id, const Voice& v, const std::string& owner) const;

    World& world_;
    std::unique_ptr<AudioDevice> device_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> due_;
    VoiceId nextVoice_ = 0;
};

// Gives a world its audio system, with the given device (the silent one when null), and makes
// the audio component types known by name to content.
AudioSystem& InstallAudio(World& world, std::unique_ptr<AudioDevice> device = nullptr);
// Only the latter.
void RegisterAudioTypes();

}  // namespace engine
