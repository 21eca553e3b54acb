#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Asset.h"

namespace sdlfront {

// The voices that are sounding, shared between the game thread, which starts and stops them,
// and the audio thread, which mixes them into the output buffer.
//
// Each voice has a slot of a fixed table, so neither side allocates or waits: a slot's state
// says who may touch what. The game fills a free slot and publishes it as playing; the audio
// thread plays it and marks it done when the clip runs out or the game asked it to stop; the
// game then drops its clip and frees the slot. Volume, group gain and looping are atomics the
// game may change at any time. The clips themselves are kept alive by the game side, so the
// audio thread never frees memory.
class VoiceMixer {
public:
    static constexpr int kVoiceCount = 64;
    // A stopped voice fades out over this many output frames rather than clicking.
    static constexpr int kStopFadeFrames = 256;

    // Output: `channels` (1 or 2) interleaved floats per frame at `sampleRate`.
    VoiceMixer(int sampleRate, int channels);
    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    // ---- game thread ----
    struct Start {
        engine::VoiceId voice = 0;
        engine::Asset<engine::AudioClip> clip;
        double offsetSeconds = 0;  // into the clip
        float volume = 1;
        float groupGain = 1;
        bool loop = false;
    };
    // False when every slot is taken (after freeing what the audio thread has finished).
    bool Play(const Start& start);
    // Fades the voice out and lets the audio thread finish it.
    void Stop(engine::VoiceId voice);
    // The game's clock says the voice is over: it plays out whatever the output still owes
    // of it (the output runs a buffer behind the game) and ends by itself.
    void Release(engine::VoiceId voice);
    void SetVolume(engine::VoiceId voice, float volume);
    void SetGroupGain(engine::VoiceId voice, float gain);
    void SetLoop(engine::VoiceId voice, bool loop);
    // Frees the slots the audio thread is done with.
    void Reclaim();
    // Frees the slots of stopped and released voices too, done or not. Only while the audio
    // thread is known not to be mixing (its device locked or paused).
    void ReclaimAll();
    // Slots in use, voices still audible or not yet reclaimed.
    int slotsInUse() const;
    bool IsSounding(engine::VoiceId voice) const;

    // ---- audio thread ----
    // Writes `frames` frames of the mix (silence when nothing plays), clamped to [-1, 1].
    void Mix(float* out, int frames);

private:
    enum State : int { kFree, kPlaying, kStopping, kDone };
    struct Slot {
        std::atomic<int> state{kFree};
        std::atomic<float> volume{1};
        std::atomic<float> groupGain{1};
        std::atomic<bool> loop{false};
        // Written by the game while the slot is free, then owned by the audio thread.
        const engine::AudioClip* clip = nullptr;
        double position = 0;  // in clip frames
        int fadeLeft = -1;    // frames of the stop fade still to play; -1 before it starts
    };

    int SlotOf(engine::VoiceId voice) const;
    void MixSlot(Slot& slot, float* out, int frames);

    int sampleRate_;
    int channels_;
    std::array<Slot, kVoiceCount> slots_;
    // Game side only: which voice holds each slot (0 once released) and its clip.
    std::array<engine::VoiceId, kVoiceCount> voices_{};
    std::array<engine::Asset<engine::AudioClip>, kVoiceCount> clips_{};
};

}  // namespace sdlfront
