/*
 * Builds a mixer from a list of group names, finds a group in one by name, and describes its
 * fields to reflection.
 */
#include "engine/audio/AudioMixer.h"

#include <memory>

namespace engine {

Asset<AudioMixerGroup> AudioMixer::Group(const Asset<AudioMixer>& mixer, std::string_view name) {
    if (!mixer) return nullptr;
    // The first match wins when two groups share a name.
    for (const AudioMixerGroup& g : mixer->groups)
        if (g.name == name) return Asset<AudioMixerGroup>(mixer, &g);  // shares the mixer
    return nullptr;
}

Asset<AudioMixer> AudioMixer::Make(std::string name, const std::vector<std::string>& groupNames) {
    auto mixer = std::make_shared<AudioMixer>();
    mixer->name = std::move(name);
    // Takes mixer->name, since `name` has been moved from.
    for (const std::string& g : groupNames) mixer->groups.emplace_back(g, mixer->name);
    return mixer;
}

void AudioMixer::Describe(TypeBuilder<AudioMixer>& t) {
    t.Name("AudioMixer");
    t.Field("name", &AudioMixer::name);
    t.Field("groups", &AudioMixer::groups);
}

}  // namespace engine
