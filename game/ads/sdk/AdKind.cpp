/*
 * Maps an ad kind to its name, or to "Unknown" for a value outside the enum.
 */
#include "game/ads/sdk/AdKind.h"

namespace game::ads::sdk {

// The names become part of recorded calls such as "LoadRewarded", so renaming one changes those
// texts.
std::string_view ToString(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "Banner";
        case AdKind::Interstitial: return "Interstitial";
        case AdKind::Rewarded: return "Rewarded";
        case AdKind::RewardedInterstitial: return "RewardedInterstitial";
    }
    return "Unknown";
}

}  // namespace game::ads::sdk
