/*
 * Turns the calls made on a silent device into a readable log. Starting a voice appends an event
 * and files a live record under the voice's id; stopping or ending it builds the closing event
 * from that record and removes it. Volume, loop and group changes touch the live record alone, so
 * a closing event shows the latest volume and group while the start event keeps the first ones.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cstdio>

namespace engine {

namespace {
// A null group becomes an empty string, which makes ToString() leave out the arrow part.
std::string GroupName(const Asset<AudioMixerGroup>& group) {
    return group ? group->Path() : std::string();
}
}  // namespace

const char* AudioEvent::KindName(Kind kind) {
    switch (kind) {
        case Kind::Play: return "play";
        case Kind::OneShot: return "one-shot";
        case Kind::Stop: return "stop";
        case Kind::End: return "end";
    }
    return "?";
}

std::string AudioEvent::ToString() const {
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%.3f", time);
    std::string text = numbers;
    text += ' ';
    text += KindName(kind);
    text += ' ' + object + ' ' + clip;
    if (!group.empty()) text += " -> " + group;
    std::snprintf(numbers, sizeof numbers, " vol %.2f", static_cast<double>(volume));
    return text + numbers;
}

void NullAudioDevice::StartVoice(const VoiceStart& start) {
    LiveVoice v;
    v.object = std::string(start.owner);
    v.clip = start.clip ? start.clip->name() : std::string();
    v.group = GroupName(start.group);
    v.volume = start.volume;
    v.loop = start.loop;
    v.kind = start.kind;
    AudioEvent e;
    e.time = start.time;
    e.kind = start.kind == VoiceKind::Main ? AudioEvent::Kind::Play : AudioEvent::Kind::OneShot;
    e.object = v.object;
    e.clip = v.clip;
    e.group = v.group;
    e.volume = v.volume;
    e.voice = start.voice;
    events_.push_back(std::move(e));
    // Assigning through the index means a start with an id still live replaces the old record,
    // with no stop or end logged for it.
    voices_[start.voice] = std::move(v);
}

// A voice that is unknown or already finished logs nothing, so a stop after an end adds no second
// event.
void NullAudioDevice::Finish(VoiceId voice, double time, AudioEvent::Kind kind) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    AudioEvent e;
    e.time = time;
    e.kind = kind;
    // The strings can be moved out because the record is erased below.
    e.object = std::move(it->second.object);
    e.clip = std::move(it->second.clip);
    e.group = std::move(it->second.group);
    e.volume = it->second.volume;
    e.voice = voice;
    events_.push_back(std::move(e));
    voices_.erase(it);
}

void NullAudioDevice::StopVoice(VoiceId voice, double time) {
    Finish(voice, time, AudioEvent::Kind::Stop);
}

void NullAudioDevice::EndVoice(VoiceId voice, double time) {
    Finish(voice, time, AudioEvent::Kind::End);
}

void NullAudioDevice::SetVoiceVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
}

void NullAudioDevice::SetVoiceLoop(VoiceId voice, bool loop) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.loop = loop;
}

void NullAudioDevice::SetVoiceGroup(VoiceId voice, const Asset<AudioMixerGroup>& group) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.group = GroupName(group);
}

// An empty clip name matches every clip. The events are copies, so they outlast ClearEvents().
std::vector<AudioEvent> NullAudioDevice::EventsOf(AudioEvent::Kind kind,
                                                  std::string_view clip) const {
    std::vector<AudioEvent> found;
    for (const AudioEvent& e : events_)
        if (e.kind == kind && (clip.empty() || e.clip == clip)) found.push_back(e);
    return found;
}

std::vector<std::string> NullAudioDevice::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(events_.size());
    for (const AudioEvent& e : events_) lines.push_back(e.ToString());
    return lines;
}

// The pointer survives other voices starting and finishing, but dangles once this voice finishes.
const NullAudioDevice::LiveVoice* NullAudioDevice::Voice(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine
