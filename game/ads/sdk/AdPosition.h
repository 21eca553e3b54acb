#pragma once

#include <string_view>

namespace game::ads::sdk {

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Whether the value is one of the named positions (a cast integer may not be).
bool IsValid(AdPosition position);
std::string_view ToString(AdPosition position);

}  // namespace game::ads::sdk
