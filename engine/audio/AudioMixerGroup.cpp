/*
 * Turns a group's decibel level into a linear factor and forms its path for logs.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <cmath>

namespace engine {

float AudioMixerGroup::Gain() const {
    if (!(volumeDb > kSilentDb)) return 0;  // NaN is silence too
    // Amplitude decibels: -20 dB gives 10^-1 = 0.1, +20 dB gives 10.
    return std::pow(10.0f, volumeDb / 20.0f);
}

std::string AudioMixerGroup::Path() const { return mixer.empty() ? name : mixer + "/" + name; }

void AudioMixerGroup::Describe(TypeBuilder<AudioMixerGroup>& t) {
    t.Name("AudioMixerGroup");
    t.Field("name", &AudioMixerGroup::name);
    t.Field("mixer", &AudioMixerGroup::mixer);
    t.Field("volumeDb", &AudioMixerGroup::volumeDb);
}

}  // namespace engine
