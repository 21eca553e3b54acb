/*
 * Defines the screen positions a banner can take and the text name of each for the engine's enum
 * lookup.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"

namespace game {

// Where a banner goes; None leaves it where it is.
enum class AdvertisingPosition : std::int32_t {
    None = 0,
    Top = 1,
    Bottom = 2,
    TopLeft = 3,
    TopRight = 4,
    BottomLeft = 5,
    BottomRight = 6,
    Center = 7,
};

}  // namespace game

template <>
struct engine::EnumNames<game::AdvertisingPosition> {
    static std::string Name() { return "AdvertisingPosition"; }
    static std::vector<std::pair<std::string, int>> Values() {
        // Repeats the enumerators by hand: a new one needs a pair here with the same number, as
        // TopRight has 4 in both places.
        return {{"None", 0},     {"Top", 1},        {"Bottom", 2},      {"TopLeft", 3},
                {"TopRight", 4}, {"BottomLeft", 5}, {"BottomRight", 6}, {"Center", 7}};
    }
};
