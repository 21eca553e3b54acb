#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// One thing that happened to a voice, as the silent device saw it.
struct AudioEvent {
    enum class Kind : std::int32_t { Play, OneShot, Stop, End };

    double time = 0;
    Kind kind = Kind::Play;
    std::string object;  // path of the source's object
    std::string clip;
    std::string group;   // "Mixer/Group", or empty when routed to no group
    float volume = 0;    // at the start (stop and end repeat the voice's current volume)
    VoiceId voice = 0;

    static const char* KindName(Kind kind);
    // "1.250 one-shot Level/Finder FotoShot -> Main/English vol 0.70"
    std::string ToString() const;
};

// A device that plays nothing but keeps exact time: it logs every start, stop and end, and
// knows each live voice's current volume and group. Headless runs and tests use it.
class NullAudioDevice : public AudioDevice {
public:
    void StartVoice(const VoiceStart& start) override;
    void StopVoice(VoiceId voice, double time) override;
    void EndVoice(VoiceId voice, double time) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoiceLoop(VoiceId voice, bool loop) override;
    void SetVoiceGroup(VoiceId voice, const Asset<AudioMixerGroup>& group) override;
    void Update(double time) override { lastUpdate_ = time; }

    const std::vector<AudioEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Events of one kind, optionally only those of one clip.
    std::vector<AudioEvent> EventsOf(AudioEvent::Kind kind, std::string_view clip = {}) const;
    // Every event as ToString() lines, for readable test failures and transcripts.
    std::vector<std::string> Lines() const;

    struct LiveVoice {
        std::string object, clip, group;
        float volume = 0;
        bool loop = false;
        VoiceKind kind = VoiceKind::Main;
    };
    std::size_t liveVoiceCount() const { return voices_.size(); }
    // Null when the voice is not playing.
    const LiveVoice* Voice(VoiceId voice) const;
    double lastUpdate() const { return lastUpdate_; }

private:
    void Finish(VoiceId voice, double time, AudioEvent::Kind kind);

    std::unordered_map<VoiceId, LiveVoice> voices_;
    std::vector<AudioEvent> events_;
    double lastUpdate_ = 0;
};

}  // namespace engine
