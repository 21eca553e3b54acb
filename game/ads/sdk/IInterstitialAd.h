#pragma once

#include "game/ads/sdk/IFullScreenAd.h"

namespace game::ads::sdk {

class IInterstitialAd : public IFullScreenAd {
public:
    // Presents the ad; it ends with FullScreenContentClosed, or FullScreenContentFailed
    // when it cannot be presented.
    virtual void Show() = 0;
};

}  // namespace game::ads::sdk
