#pragma once

#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Asset.h"

namespace engine {

// A voice is one playing clip: a source's main clip, or one of its one-shots. Ids are never
// reused within a run.
using VoiceId = std::uint64_t;

enum class VoiceKind : std::int32_t { Main, OneShot };

struct VoiceStart {
    VoiceId voice = 0;
    Asset<AudioClip> clip;         // never null
    Asset<AudioMixerGroup> group;  // null: straight to the output
    float volume = 1;              // source volume x one-shot scale; 0 while muted
    bool loop = false;
    VoiceKind kind = VoiceKind::Main;
    double time = 0;        // audio clock at the start (see AudioSystem)
    double position = 0;    // seconds into the clip to start from (re-announced voices)
    std::string_view owner;  // the source's object path, for logs
};

// Where voices are heard. The audio system decides when each voice starts and ends, on its
// own clock; a device only renders what it is told. All calls come from the main thread.
// Calls about a voice the device does not know must be ignored.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual void StartVoice(const VoiceStart& start) = 0;
    // The game stopped the voice before its end.
    virtual void StopVoice(VoiceId voice, double time) = 0;
    // The voice played to its end (`time` is the exact end, which may lie inside the frame
    // that just passed); release it.
    virtual void EndVoice(VoiceId voice, double time) = 0;
    // Called often (every physics step for regulated sources): must not allocate.
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    virtual void SetVoiceLoop(VoiceId voice, bool loop) = 0;
    virtual void SetVoiceGroup(VoiceId voice, const Asset<AudioMixerGroup>& group) = 0;
    // Once per frame, after everything the frame did to its voices.
    virtual void Update(double /*time*/) {}
};

}  // namespace engine
