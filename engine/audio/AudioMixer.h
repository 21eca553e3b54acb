#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"

namespace engine {

// A mixer asset: a named set of output groups. Sources hold their group as an asset of its
// own, which shares ownership of the mixer (see Group), so a group outlives nothing it needs.
class AudioMixer {
public:
    std::string name;
    std::vector<AudioMixerGroup> groups;

    // The group of that name, or null. The group's `mixer` names this mixer.
    static Asset<AudioMixerGroup> Group(const Asset<AudioMixer>& mixer, std::string_view name);

    // A mixer with groups of the given names at 0 dB; each group's `mixer` is set to `name`.
    static Asset<AudioMixer> Make(std::string name, const std::vector<std::string>& groupNames);

    static void Describe(TypeBuilder<AudioMixer>& t);
};

}  // namespace engine
