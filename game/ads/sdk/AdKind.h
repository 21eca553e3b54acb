#pragma once

#include <string_view>

namespace game::ads::sdk {

// The formats the SDK serves.
enum class AdKind { Banner, Interstitial, Rewarded, RewardedInterstitial };

std::string_view ToString(AdKind kind);

}  // namespace game::ads::sdk
