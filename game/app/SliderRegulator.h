#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// The settings panel's volume slider. Its enumeration names the two volume settings that
// sliders and regulated audio sources follow.
class SliderRegulator : public engine::Component {
public:
    enum class TypeSound : std::int32_t {
        Sounds = 0,  // AccountData::VolumeSounds
        Music = 1,   // AccountData::VolumeMusic
    };
};

}  // namespace game

template <>
struct engine::EnumNames<game::SliderRegulator::TypeSound> {
    static std::string Name() { return "SliderRegulator.TypeSound"; }
    static std::vector<std::pair<std::string, int>> Values() { return {{"Sounds", 0}, {"Music", 1}}; }
};
