#pragma once

#include "game/ads/sdk/AdRequest.h"

namespace game {

// The ad request every AdMob unit sends: non-personalised ads only ("npa" = "1").
class AdmobAdRequest {
public:
    AdmobAdRequest() = delete;

    static constexpr const char* kNonPersonalisedKey = "npa";
    static constexpr const char* kNonPersonalisedValue = "1";

    static ads::sdk::AdRequest Build();
};

}  // namespace game
