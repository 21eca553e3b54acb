#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"

namespace game {

// What the game asks an ad for. The numbers are what settings files store.
enum class PlacementType : std::int32_t {
    Shop = 0,
    BaseInterstitial = 1,
    OfferAfterDie = 2,
    Banner = 3,
};

}  // namespace game

template <>
struct engine::EnumNames<game::PlacementType> {
    static std::string Name() { return "PlacementType"; }
    static std::vector<std::pair<std::string, int>> Values() {
        return {{"Shop", 0}, {"BaseInterstitial", 1}, {"OfferAfterDie", 2}, {"Banner", 3}};
    }
};
