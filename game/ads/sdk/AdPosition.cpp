/*
 * Checks and names banner positions, which may be integers cast to the enum.
 */
#include "game/ads/sdk/AdPosition.h"

namespace game::ads::sdk {

bool IsValid(AdPosition position) {
    int value = static_cast<int>(position);
    // Works because Top comes first, Center last and the values have no gaps: 0 to 6 pass, 7
    // fails. A position added after Center would be refused until this bound moves.
    return value >= static_cast<int>(AdPosition::Top) &&
           value <= static_cast<int>(AdPosition::Center);
}

std::string_view ToString(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
        case AdPosition::Center: return "Center";
    }
    return "Unknown";
}

}  // namespace game::ads::sdk
