#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"

namespace game {

// The ad network that serves a unit. Only Admob has a network and units; SecondNetwork is
// kept so that settings naming it still load (its entries must stay disabled or typeless).
enum class AdvertisingSourceType : std::int32_t {
    Admob = 0,
    SecondNetwork = 1,
};

}  // namespace game

template <>
struct engine::EnumNames<game::AdvertisingSourceType> {
    static std::string Name() { return "AdvertisingSourceType"; }
    static std::vector<std::pair<std::string, int>> Values() {
        return {{"Admob", 0}, {"SecondNetwork", 1}};
    }
};
