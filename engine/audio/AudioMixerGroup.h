#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace engine {

// One output group of a mixer: the voices routed to it share its level. The level is in
// decibels, as sound designers set it (0 dB leaves a voice as it is, -80 dB or less is
// silence); Gain() gives the linear factor a device multiplies samples by.
class AudioMixerGroup {
public:
    static constexpr float kSilentDb = -80.0f;

    std::string name;
    std::string mixer;  // the name of the mixer the group belongs to
    float volumeDb = 0;

    AudioMixerGroup() = default;
    AudioMixerGroup(std::string name_, std::string mixer_, float volumeDb_ = 0)
        : name(std::move(name_)), mixer(std::move(mixer_)), volumeDb(volumeDb_) {}

    float Gain() const;
    // "Mixer/English", for logs.
    std::string Path() const;

    static void Describe(TypeBuilder<AudioMixerGroup>& t);
};

}  // namespace engine
