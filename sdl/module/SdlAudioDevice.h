#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "sdl/module/VoiceMixer.h"

namespace sdlfront {

// Plays the game's voices through the system's sound output: SDL pulls float samples from an
// audio callback that mixes every voice at its volume times its mixer group's gain, resampled
// to the output rate. The game thread talks to the callback only through the VoiceMixer's
// lock-free slots.
class SdlAudioDevice final : public engine::AudioDevice {
public:
    // Opens the default output; null, with the reason, when there is none.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& why);
    // The SDL device, or when none opens the silent device, saying so in one log line: the
    // game runs on without sound.
    static std::unique_ptr<engine::AudioDevice> OpenOrSilent();

    // A device with no output of its own: its owner pulls the mix with Render (tests, a
    // recorder).
    SdlAudioDevice(int sampleRate, int channels);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int sampleRate() const { return mixer_->sampleRate(); }
    int channels() const { return mixer_->channels(); }
    bool hasOutput() const { return device_ != 0; }
    // Silences the output while the game is in the background.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // What the audio callback does: `frames` frames of the mix into `out`.
    void Render(float* out, int frames) { mixer_->Mix(out, frames); }
    const VoiceMixer& mixer() const { return *mixer_; }

    void StartVoice(const engine::VoiceStart& start) override;
    void StopVoice(engine::VoiceId voice, double time) override;
    void EndVoice(engine::VoiceId voice, double time) override;
    void SetVoiceVolume(engine::VoiceId voice, float volume) override;
    void SetVoiceLoop(engine::VoiceId voice, bool loop) override;
    void SetVoiceGroup(engine::VoiceId voice,
                       const engine::Asset<engine::AudioMixerGroup>& group) override;
    void Update(double time) override;

private:
    static void Callback(void* self, Uint8* stream, int bytes);
    // Frees finished slots; forced, also those of stopped and ended voices that the callback
    // has not played out, with the output locked (a device without output has no lock: its
    // owner mixes when it likes, so it only ever frees finished slots).
    void ReclaimSlots(bool force);

    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<VoiceMixer> mixer_;
    bool paused_ = false;
    bool warnedFull_ = false;
};

}  // namespace sdlfront
