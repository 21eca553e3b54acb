/*
 * Keeps the ids of a scene object's voices, one main and a list of one-shots, and turns play, stop
 * and setting changes into calls on the world's AudioSystem, which is looked up once and cached. A
 * zero main_ means no main voice. Play, PlayOneShot and StopVoices advance the system before
 * touching ids, because voices that are due come back through VoiceEnded and change main_ and
 * oneShots_.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
float ClampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Up to four overlapping one-shots then fit without growing the list.
AudioSource::AudioSource() { oneShots_.reserve(4); }

AudioSource::~AudioSource() {
    endedCount_.fetch_add(1, std::memory_order_relaxed);
    // Disabling stops every voice first; this is for a source that never heard OnDisable.
    if (system_ && (main_ || !oneShots_.empty())) system_->Forget(*this);
}

AudioSystem& AudioSource::System() {
    if (!system_) system_ = &AudioSystem::For(gameObject()->world());
    return *system_;
}

void AudioSource::Awake() {
    System();
    // Describe exposes volume_ itself, so a value set through reflection can bypass SetVolume's
    // clamp. NaN differs from its clamped 0 and is caught here too.
    if (volume_ != ClampVolume(volume_)) {
        Log::Warning(DebugName() + ": volume " + std::to_string(volume_) +
                     " is outside 0..1; using " + std::to_string(ClampVolume(volume_)));
        volume_ = ClampVolume(volume_);
    }
}

void AudioSource::OnEnable() {
    // A copy that is already on its way out (a duplicate service) stays silent.
    if (playOnAwake_ && !isDestroying() && !gameObject()->isDestroying()) Play();
}

void AudioSource::OnDisable() { StopVoices(); }

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string(what) + " on " + DebugName() +
                 " ignored: the source is disabled or its object is inactive");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    AudioSystem& system = System();
    system.Advance();
    // Tested after Advance, which may have ended the old main voice and zeroed main_.
    if (main_) system.Stop(main_);
    main_ = 0;
    if (clip_) main_ = system.Start(*this, clip_, VoiceKind::Main, 1);
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("PlayOneShot on " + DebugName() + " was given no clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    AudioSystem& system = System();
    system.Advance();
    // There is no upper limit: scale 2 at volume 0.4 is heard at 0.8. Negative and NaN scales play
    // silently.
    float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    oneShots_.push_back(system.Start(*this, clip, VoiceKind::OneShot, scale));
}

void AudioSource::Stop() { StopVoices(); }

void AudioSource::StopVoices() {
    // With nothing to stop this returns early, so disabling a source after Stop() does no further
    // work.
    if (!system_ || (!main_ && oneShots_.empty())) return;
    system_->Advance();  // voices that already ended are logged as ended, not stopped
    if (main_) system_->Stop(main_);
    main_ = 0;
    for (VoiceId v : oneShots_) system_->Stop(v);
    oneShots_.clear();
}

// Called by EndDueVoices for voices that reach their end. AudioSystem::Stop does not call back, so
// StopVoices can loop over oneShots_ unharmed but must clear the ids itself.
void AudioSource::VoiceEnded(VoiceId voice) {
    if (voice == main_) {
        main_ = 0;
        return;
    }
    auto it = std::find(oneShots_.begin(), oneShots_.end(), voice);
    if (it != oneShots_.end()) oneShots_.erase(it);
}

// main_ can still be set for a voice whose end has passed but has not been processed, so the
// system checks the clock as well.
bool AudioSource::isPlaying() const { return main_ && system_ && system_->IsPlaying(main_); }

float AudioSource::time() const {
    return main_ && system_ ? static_cast<float>(system_->Position(main_)) : 0.0f;
}

void AudioSource::RefreshVolumes() {
    if (!system_) return;
    if (main_) system_->RefreshVolume(main_);
    for (VoiceId v : oneShots_) system_->RefreshVolume(v);
}

void AudioSource::SetVolume(float volume) {
    volume = ClampVolume(volume);
    if (volume == volume_) return;
    volume_ = volume;
    RefreshVolumes();
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    RefreshVolumes();
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    // One-shots never loop, so only the main voice is told.
    if (main_ && system_) system_->SetLoop(main_, loop);
}

void AudioSource::SetOutputAudioMixerGroup(Asset<AudioMixerGroup> group) {
    if (group == group_) return;
    group_ = std::move(group);
    if (!system_) return;
    if (main_) system_->SetGroup(main_, group_);
    for (VoiceId v : oneShots_) system_->SetGroup(v, group_);
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Name("AudioSource");
    t.Field("clip", &AudioSource::clip_);
    t.Field("loop", &AudioSource::loop_);
    t.Field("volume", &AudioSource::volume_);
    t.Field("playOnAwake", &AudioSource::playOnAwake_);
    t.Field("outputAudioMixerGroup", &AudioSource::group_);
    t.Field("mute", &AudioSource::mute_);
    t.Operation("Play", &AudioSource::Play);
    t.Operation("Stop", &AudioSource::Stop);
}

}  // namespace engine
