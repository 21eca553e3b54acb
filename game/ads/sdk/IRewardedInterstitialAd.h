#pragma once

#include "game/ads/sdk/IFullScreenAd.h"
#include "game/ads/sdk/Reward.h"

namespace game::ads::sdk {

// A rewarded format that may be shown at a natural break without the user opting in.
class IRewardedInterstitialAd : public IFullScreenAd {
public:
    // As IRewardedAd::Show.
    virtual void Show(RewardCallback onUserEarnedReward) = 0;
};

}  // namespace game::ads::sdk
