/*
 * Mixes up to 64 voices into one interleaved float buffer, using a slot table shared by two
 * threads without a lock. Play fills a slot and publishes it as playing; Mix, on the audio thread,
 * adds each sounding slot through MixSlot, which marks the finished ones done; Reclaim then drops
 * their clips. For the game side a slot is taken as long as its clips_ entry is set, whatever its
 * state. The order of the state changes is what lets both sides use the plain Slot fields.
 */
#include "sdl/module/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace sdlfront {

// The rate is kept at 1 or more because MixSlot divides by it. Any channel count other than 1
// becomes stereo, so 6 gives 2.
VoiceMixer::VoiceMixer(int sampleRate, int channels)
    : sampleRate_(std::max(1, sampleRate)), channels_(channels == 1 ? 1 : 2) {}

int VoiceMixer::SlotOf(engine::VoiceId voice) const {
    // Zero marks slots without a voice, so searching for it would find one that nobody addresses
    // any more.
    if (voice == 0) return -1;
    for (int i = 0; i < kVoiceCount; ++i)
        if (voices_[i] == voice) return i;
    return -1;
}

bool VoiceMixer::Play(const Start& start) {
    if (!start.clip) return false;
    // Goes by the clip, not the state: a done slot still holds its clip until Reclaim has run.
    auto freeSlot = [&] {
        for (int i = 0; i < kVoiceCount; ++i)
            if (!clips_[i]) return i;
        return -1;
    };
    int i = freeSlot();
    if (i < 0) {
        Reclaim();
        i = freeSlot();
        if (i < 0) return false;
    }
    Slot& slot = slots_[i];
    clips_[i] = start.clip;
    voices_[i] = start.voice;
    slot.clip = start.clip.get();
    // A negative offset starts at the beginning; 1.5 seconds into a 44100 Hz clip is frame 66150.
    // An offset past the end is left for MixSlot to wrap or finish.
    slot.position = std::max(0.0, start.offsetSeconds) * start.clip->sampleRate();
    // The slot's last voice may have left this at 0, and a stop would then cut the new voice off
    // without a fade.
    slot.fadeLeft = -1;
    slot.volume.store(start.volume, std::memory_order_relaxed);
    slot.groupGain.store(start.groupGain, std::memory_order_relaxed);
    slot.loop.store(start.loop, std::memory_order_relaxed);
    // Has to come last: the release store makes the fields above visible to the audio thread once
    // it reads kPlaying.
    slot.state.store(kPlaying, std::memory_order_release);
    return true;
}

void VoiceMixer::Stop(engine::VoiceId voice) {
    const int i = SlotOf(voice);
    if (i < 0) return;
    int expected = kPlaying;
    // If the audio thread has just marked the slot done, the exchange fails and kDone stands, so
    // Reclaim can still free it.
    slots_[i].state.compare_exchange_strong(expected, kStopping, std::memory_order_acq_rel);
    voices_[i] = 0;  // the game is done with this voice; only the slot lives on
}

void VoiceMixer::Release(engine::VoiceId voice) {
    const int i = SlotOf(voice);
    if (i < 0) return;
    // A looping clip would otherwise never reach its end, and the slot would stay taken.
    slots_[i].loop.store(false, std::memory_order_relaxed);
    voices_[i] = 0;
}

void VoiceMixer::SetVolume(engine::VoiceId voice, float volume) {
    if (const int i = SlotOf(voice); i >= 0)
        slots_[i].volume.store(volume, std::memory_order_relaxed);
}

void VoiceMixer::SetGroupGain(engine::VoiceId voice, float gain) {
    if (const int i = SlotOf(voice); i >= 0)
        slots_[i].groupGain.store(gain, std::memory_order_relaxed);
}

void VoiceMixer::SetLoop(engine::VoiceId voice, bool loop) {
    if (const int i = SlotOf(voice); i >= 0) slots_[i].loop.store(loop, std::memory_order_relaxed);
}

void VoiceMixer::Reclaim() {
    for (int i = 0; i < kVoiceCount; ++i) {
        // The acquire pairs with the audio thread's store of kDone: it has finished reading the
        // clip before the reference is dropped.
        if (!clips_[i] || slots_[i].state.load(std::memory_order_acquire) != kDone) continue;
        slots_[i].clip = nullptr;
        slots_[i].state.store(kFree, std::memory_order_relaxed);
        clips_[i].reset();
        voices_[i] = 0;
    }
}

void VoiceMixer::ReclaimAll() {
    for (int i = 0; i < kVoiceCount; ++i) {
        if (!clips_[i]) continue;
        if (voices_[i] != 0 && slots_[i].state.load(std::memory_order_acquire) == kPlaying)
            continue;  // still the game's
        slots_[i].clip = nullptr;
        slots_[i].state.store(kFree, std::memory_order_relaxed);
        clips_[i].reset();
        voices_[i] = 0;
    }
}

int VoiceMixer::slotsInUse() const {
    return static_cast<int>(std::count_if(clips_.begin(), clips_.end(),
                                          [](const auto& clip) { return clip != nullptr; }));
}

bool VoiceMixer::IsSounding(engine::VoiceId voice) const {
    const int i = SlotOf(voice);
    // Stop and Release clear the voice's entry, so this turns false at once, even while the tail
    // can still be heard.
    return i >= 0 && slots_[i].state.load(std::memory_order_acquire) == kPlaying;
}

void VoiceMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    const std::size_t count =
        static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    std::fill(out, out + count, 0.0f);
    for (Slot& slot : slots_) {
        const int state = slot.state.load(std::memory_order_acquire);
        if (state == kPlaying || state == kStopping) MixSlot(slot, out, frames);
    }
    // Clamped after the sum, not per voice: 0.8 + 0.8 - 0.7 comes out as 0.9, though the first two
    // alone pass 1.
    for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void VoiceMixer::MixSlot(Slot& slot, float* out, int frames) {
    const engine::AudioClip& clip = *slot.clip;
    const float* samples = clip.samples().data();
    const std::int64_t length = clip.frameCount();
    const int clipChannels = clip.channels();
    // Linear interpolation is plenty for voice lines and jingles at the usual rates.
    const double step = static_cast<double>(clip.sampleRate()) / sampleRate_;
    // Read once per call, so a volume change is heard from the next buffer on.
    const float gain = slot.volume.load(std::memory_order_relaxed) *
                       slot.groupGain.load(std::memory_order_relaxed);
    const bool loop = slot.loop.load(std::memory_order_relaxed);
    const bool stopping = slot.state.load(std::memory_order_relaxed) == kStopping;
    if (stopping && slot.fadeLeft < 0) slot.fadeLeft = kStopFadeFrames;

    double position = slot.position;
    // An empty clip ends before any sample is read or fmod is given a zero length.
    bool ended = length == 0;
    for (int i = 0; i < frames && !ended; ++i) {
        if (position >= static_cast<double>(length)) {
            if (!loop) {
                ended = true;
                break;
            }
            // The remainder copes with a position several lengths on: 250.5 in a clip of 100
            // frames becomes 50.5, fraction kept.
            position = std::fmod(position, static_cast<double>(length));
        }
        float g = gain;
        if (stopping) {
            if (slot.fadeLeft <= 0) {
                ended = true;
                break;
            }
            // Falls from 256/256 to 1/256. The count lives in the slot, so a fade can run on
            // across buffers.
            g *= static_cast<float>(slot.fadeLeft--) / kStopFadeFrames;
        }
        const auto at = static_cast<std::int64_t>(position);
        // The last frame blends into the first when looping, for a smooth seam, and into itself
        // otherwise, so nothing past the end is read.
        const std::int64_t next = at + 1 < length ? at + 1 : (loop ? 0 : at);
        const float t = static_cast<float>(position - static_cast<double>(at));
        const float* a = samples + at * clipChannels;
        const float* b = samples + next * clipChannels;
        const float left = a[0] + (b[0] - a[0]) * t;
        const float right = clipChannels == 2 ? a[1] + (b[1] - a[1]) * t : left;
        if (channels_ == 1) {
            out[i] += (left + right) * 0.5f * g;
        } else {
            out[2 * i] += left * g;
            out[2 * i + 1] += right * g;
        }
        // A 22050 Hz clip at 44100 Hz output moves half a frame each time, so every other output
        // frame falls between two clip frames.
        position += step;
    }
    slot.position = position;
    // A fade that ends exactly with the buffer finishes now instead of holding the slot for
    // another call.
    if (stopping && slot.fadeLeft == 0) ended = true;
    if (ended) {
        int expected = kPlaying;
        // The exchange fails when the slot is already stopping, perhaps since this buffer began;
        // it is done either way.
        if (!slot.state.compare_exchange_strong(expected, kDone, std::memory_order_acq_rel))
            slot.state.store(kDone, std::memory_order_release);
    }
}

}  // namespace sdlfront
