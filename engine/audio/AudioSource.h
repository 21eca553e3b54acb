#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// Plays clips from a scene object: one main clip (Play, Stop, loop, isPlaying) and any
// number of overlapping one-shots on top of it. Everything it plays goes to its mixer group
// at its volume; changing the volume, mute or group reaches the voices already playing.
//
// isPlaying() is about the main clip only; one-shots never make a source "playing". Stop()
// ends the main clip and every one-shot of the source. Disabling the source or deactivating
// its object stops it too; enabling it again with playOnAwake set starts the clip again.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    // The main clip, read when Play() is called: a new clip does not change one that plays.
    const Asset<AudioClip>& clip() const { return clip_; }
    void SetClip(Asset<AudioClip> clip) { clip_ = std::move(clip); }
    // Switching looping off lets the pass under way finish.
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // 0 to 1; values outside are clamped. Setting it allocates nothing.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // A muted source keeps time (its clips go on, silently).
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    // Null sends the sound straight to the output.
    const Asset<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(Asset<AudioMixerGroup> group);

    // Plays the main clip from its start (restarting it when it plays). Without a clip it
    // only stops the main clip.
    void Play();
    // Plays a clip once at volume() x volumeScale, on top of whatever the source plays.
    void PlayOneShot(const Asset<AudioClip>& clip, float volumeScale = 1);
    void Stop();

    bool isPlaying() const;
    // Seconds into the main clip (0 when it does not play).
    float time() const;
    // One-shots still sounding.
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
    VoiceId mainVoice() const { return main_; }

    // How many sources have gone so far, in this process. A pointer to a source taken while
    // this read N still points to that live source while it reads N: a component that looks
    // at its source every step can keep the pointer instead of resolving its handle.
    static std::uint64_t endedCount() { return endedCount_.load(std::memory_order_relaxed); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<AudioSource>& t);

private:
    friend class AudioSystem;

    AudioSystem& System();
    bool CanPlay(const char* what) const;
    void StopVoices();
    void VoiceEnded(VoiceId voice);
    void RefreshVolumes();

    Asset<AudioClip> clip_;
    Asset<AudioMixerGroup> group_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;

    AudioSystem* system_ = nullptr;
    VoiceId main_ = 0;
    std::vector<VoiceId> oneShots_;

    static inline std::atomic<std::uint64_t> endedCount_{0};
};

}  // namespace engine
