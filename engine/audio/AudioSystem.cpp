/*
 * Decides when voices start and end, and keeps the device and the sources informed. Start records
 * a voice in voices_, queues its end in due_ and announces it; EndDueVoices later takes the due
 * ends, drops those voices and tells the device, then the source. Stopping or re-timing a voice
 * leaves its old entry in due_, to be skipped when it comes up. Since voices_ holds the state of
 * playback, the device can be replaced while sounds play.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();

// "sound start Level1/Cow clip=audio/voice/en/cow.ogg group=Mixer/English vol=0.7 once"
[[gnu::cold]] void TraceVoice(TraceSink& sink, const char* what, const AudioSource& source,
                              const AudioClip& clip, float volume, VoiceKind kind, bool loop) {
    std::string path = sink.AssetPath(&clip);
    TraceText text(what);
    text.Value(source.gameObject()->Path()).Field("clip", path.empty() ? clip.name() : path);
    const auto& group = source.outputAudioMixerGroup();
    text.Field("group", group ? group->Path() : "-");
    // What is heard: the source's volume, the one-shot's scale and the group's level.
    text.Decimal("vol", group ? volume * group->Gain() : volume, 3);
    text.Word(kind == VoiceKind::OneShot ? "once" : loop ? "loop" : "main");
    text.SendTo(sink, TraceChannel::Sound);
}
}  // namespace

AudioSystem::AudioSystem(World& world)
    : world_(world), device_(std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() {
    // Sources normally stop their voices when disabled; any left no longer have a system.
    for (auto& [id, v] : voices_)
        if (v.source) v.source->system_ = nullptr;
}

AudioSystem& AudioSystem::For(World& world) {
    // Created on first use and owned by the world; later calls find the same one.
    if (auto* system = world.Get<AudioSystem>()) return *system;
    return *world.Add(std::make_unique<AudioSystem>(world));
}

void RegisterAudioTypes() { TypeOf<AudioSource>(); }

AudioSystem& InstallAudio(World& world, std::unique_ptr<AudioDevice> device) {
    RegisterAudioTypes();
    AudioSystem& system = AudioSystem::For(world);
    // A null device leaves the current one in place, so installing again does not silence a world.
    if (device) system.SetDevice(std::move(device));
    return system;
}

NullAudioDevice* AudioSystem::nullDevice() const {
    return dynamic_cast<NullAudioDevice*>(device_.get());
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    // device_ is used without null checks elsewhere, so null becomes a silent device.
    if (!device) device = std::make_unique<NullAudioDevice>();
    device_ = std::move(device);
    std::vector<VoiceId> ids;
    for (auto& [id, v] : voices_) ids.push_back(id);
    // Ids rise in start order, so the new device hears of the voices in the order they began.
    std::sort(ids.begin(), ids.end());
    for (VoiceId id : ids) {
        const Voice& v = voices_.at(id);
        // VoiceStart::owner is only a view of this string, which must live until StartVoice
        // returns.
        const std::string owner = v.source->gameObject()->Path();
        device_->StartVoice(Announcement(id, v, owner));
    }
}

float AudioSystem::VolumeOf(const Voice& v) const {
    return v.source->mute() ? 0.0f : v.source->volume() * v.scale;
}

VoiceStart AudioSystem::Announcement(VoiceId id, const Voice& v, const std::string& owner) const {
    VoiceStart s;
    s.voice = id;
    s.clip = v.clip;
    s.group = v.source->outputAudioMixerGroup();
    s.volume = VolumeOf(v);
    s.loop = v.loop;
    s.kind = v.kind;
    s.time = now();
    double played = now() - v.start;
    // A looping 2 s clip announced 5 s after its start resumes at 1 s. The length test keeps fmod
    // from dividing by zero.
    s.position = v.length > 0 ? std::fmod(played, v.length) : 0;
    s.owner = owner;
    return s;
}

void AudioSystem::Schedule(VoiceId id, const Voice& v) {
    // A looping voice has no end to wait for; SetLoop queues one when looping is switched off.
    if (v.end != kForever) due_.push({v.end, id});
}

VoiceId AudioSystem::Start(AudioSource& source, const Asset<AudioClip>& clip, VoiceKind kind,
                           float scale) {
    VoiceId id = ++nextVoice_;
    Voice v;
    v.source = &source;
    v.clip = clip;
    v.kind = kind;
    v.start = now();
    // Asking for the length reads a deferred clip's header now. If that fails the length is 0 and
    // the voice is due at once.
    v.length = clip->lengthSeconds();
    v.scale = scale;
    v.loop = kind == VoiceKind::Main && source.loop();
    // A looping empty clip would loop forever without a sound: it ends at once instead.
    v.end = v.loop && v.length > 0 ? kForever : v.start + v.length;
    Schedule(id, v);
    auto& stored = voices_[id] = std::move(v);
    const std::string owner = source.gameObject()->Path();
    VoiceStart s = Announcement(id, stored, owner);
    s.position = 0;
    device_->StartVoice(s);
    if (TraceSink* trace = Trace::To(TraceChannel::Sound)) [[unlikely]]
        TraceVoice(*trace, "start", source, *clip, s.volume, kind, stored.loop);
    return id;
}

// An unknown id is ignored. The source is not called back and clears its own id; the entry left in
// due_ finds no voice later and is skipped.
void AudioSystem::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (TraceSink* trace = Trace::To(TraceChannel::Sound)) [[unlikely]] {
        const Voice& v = it->second;
        TraceVoice(*trace, "stop", *v.source, *v.clip, VolumeOf(v), v.kind, v.loop);
    }
    voices_.erase(it);
    device_->StopVoice(voice, now());
}

void AudioSystem::Forget(const AudioSource& source) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.source == &source) it = voices_.erase(it);
        else ++it;
    }
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    // Uses the same tolerance as EndDueVoices, so a voice counts as finished as soon as it is due,
    // even before the queue is processed.
    return it != voices_.end() && it->second.end > now() + kTimeTolerance;
}

double AudioSystem::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !IsPlaying(voice)) return 0;
    const Voice& v = it->second;
    double played = now() - v.start;
    // A looping voice has a length above zero here: Start gives an empty clip a finite end, and
    // SetLoop refuses one, so fmod is well defined.
    return v.loop ? std::fmod(played, v.length) : std::min(played, v.length);
}

void AudioSystem::RefreshVolume(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) device_->SetVoiceVolume(voice, VolumeOf(it->second));
}

void AudioSystem::SetLoop(VoiceId voice, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // A voice that is already due cannot be revived by switching looping on.
    if (v.loop == loop || v.length <= 0 || !IsPlaying(voice)) return;
    v.loop = loop;
    if (loop) {
        // The finite end queued earlier stays in due_ but no longer matches, so it will not cut
        // the loop short.
        v.end = kForever;
    } else {
        // The pass under way plays to its end.
        double passes = std::floor((now() - v.start) / v.length) + 1;
        // A 2 s clip started at 10 and switched at 15 is in pass floor(5 / 2) + 1 = 3, so it ends
        // at 10 + 3 x 2 = 16.
        v.end = v.start + passes * v.length;
        Schedule(voice, v);
    }
    device_->SetVoiceLoop(voice, loop);
}

void AudioSystem::SetGroup(VoiceId voice, const Asset<AudioMixerGroup>& group) {
    // Announcement reads the group from the source, so only the device needs telling.
    if (voices_.count(voice)) device_->SetVoiceGroup(voice, group);
}

void AudioSystem::EndDueVoices() {
    const double limit = now() + kTimeTolerance;
    // Relies on due_ giving the earliest end first: the loop stops at the first entry that is not
    // yet due.
    while (!due_.empty() && due_.top().end <= limit) {
        Due d = due_.top();
        due_.pop();
        auto it = voices_.find(d.voice);
        // Exact comparison works because the entry holds a copy of the voice's own end. Should the
        // same end be queued twice, the first entry removes the voice and the second finds none.
        if (it == voices_.end() || it->second.end != d.end) continue;  // stopped or re-timed
        AudioSource* source = it->second.source;
        if (TraceSink* trace = Trace::To(TraceChannel::Sound); trace && source) [[unlikely]] {
            const Voice& v = it->second;
            TraceVoice(*trace, "end", *source, *v.clip, VolumeOf(v), v.kind, v.loop);
        }
        // Erasing invalidates `it`, which is why `source` was copied out above and the id comes
        // from `d`. By the time the source hears of the end, the voice is gone from voices_.
        voices_.erase(it);
        device_->EndVoice(d.voice, d.end);
        if (source) source->VoiceEnded(d.voice);
    }
}

void AudioSystem::Render() {
    // Comes first so that voices ending in this frame are released before the device updates.
    Advance();
    device_->Update(now());
}

}  // namespace engine
