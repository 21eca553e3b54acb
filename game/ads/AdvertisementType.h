#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"

namespace game {

// The kind of an ad unit. The numbers are what settings files store.
enum class AdvertisementType : std::int32_t {
    None = 0,
    Rewarded = 1,
    Interstitial = 2,
    RewardedInterstitial = 3,
    Banner = 4,
};

}  // namespace game

template <>
struct engine::EnumNames<game::AdvertisementType> {
    static std::string Name() { return "AdvertisementType"; }
    static std::vector<std::pair<std::string, int>> Values() {
        return {{"None", 0},
                {"Rewarded", 1},
                {"Interstitial", 2},
                {"RewardedInterstitial", 3},
                {"Banner", 4}};
    }
};
