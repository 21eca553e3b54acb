#include "sdl/module/SdlAudioDevice.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"

namespace sdlfront {

namespace {

constexpr int kPreferredRate = 48000;
constexpr int kBufferFrames = 1024;  // about 21 ms: short enough for taps to sound at once

float GainOf(const engine::Asset<engine::AudioMixerGroup>& group) {
    return group ? group->Gain() : 1.0f;
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no sound output: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(kPreferredRate, 2));
    SDL_AudioSpec want{};
    want.freq = kPreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // SDL converts our float stereo to whatever the hardware takes; only the rate is ours
    // to follow, so that it is resampled once.
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        why = std::string("no sound output: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // A device opens paused, so no callback has run yet: the mixer can still take the rate.
    device->device_ = id;
    device->mixer_ = std::make_unique<VoiceMixer>(have.freq, have.channels);
    SDL_PauseAudioDevice(id, 0);
    return device;
}

std::unique_ptr<engine::AudioDevice> SdlAudioDevice::OpenOrSilent() {
    std::string why;
    if (auto device = Open(why)) {
        engine::Log::Info("Audio: " + std::to_string(device->sampleRate()) + " Hz, " +
                          std::to_string(device->channels()) + " channels");
        return device;
    }
    engine::Log::Warning("Audio: " + why + "; the game plays silently");
    return std::make_unique<engine::NullAudioDevice>();
}

SdlAudioDevice::SdlAudioDevice(int sampleRate, int channels)
    : mixer_(std::make_unique<VoiceMixer>(sampleRate, channels)) {}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_) {
        SDL_CloseAudioDevice(device_);  // waits for a callback in progress
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frameBytes = static_cast<int>(sizeof(float)) * device->channels();
    device->Render(reinterpret_cast<float*>(stream), bytes / frameBytes);
}

void SdlAudioDevice::SetPaused(bool paused) {
    paused_ = paused;
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::ReclaimSlots(bool force) {
    if (!force || !device_) {
        mixer_->Reclaim();
        return;
    }
    SDL_LockAudioDevice(device_);
    mixer_->ReclaimAll();
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::StartVoice(const engine::VoiceStart& start) {
    if (!start.clip) return;
    start.clip->samples();  // decode here, never on the audio thread
    VoiceMixer::Start s;
    s.voice = start.voice;
    s.clip = start.clip;
    s.offsetSeconds = start.position;
    s.volume = start.volume;
    s.groupGain = GainOf(start.group);
    s.loop = start.loop;
    if (mixer_->Play(s)) return;
    ReclaimSlots(true);
    if (mixer_->Play(s) || warnedFull_) return;
    warnedFull_ = true;
    engine::Log::Warning("Audio: more than " + std::to_string(VoiceMixer::kVoiceCount) +
                         " voices at once; '" + start.clip->name() +
                         "' and later ones are not heard");
}

void SdlAudioDevice::StopVoice(engine::VoiceId voice, double) {
    mixer_->Stop(voice);
}

void SdlAudioDevice::EndVoice(engine::VoiceId voice, double) {
    mixer_->Release(voice);
}

void SdlAudioDevice::SetVoiceVolume(engine::VoiceId voice, float volume) {
    mixer_->SetVolume(voice, volume);
}

void SdlAudioDevice::SetVoiceLoop(engine::VoiceId voice, bool loop) {
    mixer_->SetLoop(voice, loop);
}

void SdlAudioDevice::SetVoiceGroup(engine::VoiceId voice,
                                   const engine::Asset<engine::AudioMixerGroup>& group) {
    mixer_->SetGroupGain(voice, GainOf(group));
}

void SdlAudioDevice::Update(double) {
    // While paused no callback runs, and stopped voices would hold their slots until it does.
    ReclaimSlots(paused_);
}

}  // namespace sdlfront
