#pragma once

#include <string>

#include "game/ads/sdk/AdKind.h"
#include "game/ads/sdk/AdRequest.h"
#include "game/ads/sdk/RequestConfiguration.h"

namespace game::ads::sdk {

// One load as the SDK received it, with the request configuration in force at that moment.
struct AdRequestRecord {
    AdKind kind = AdKind::Banner;
    std::string adUnitId;
    AdRequest request;
    RequestConfiguration configuration;
};

}  // namespace game::ads::sdk
