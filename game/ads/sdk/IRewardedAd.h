#pragma once

#include "game/ads/sdk/IFullScreenAd.h"
#include "game/ads/sdk/Reward.h"

namespace game::ads::sdk {

class IRewardedAd : public IFullScreenAd {
public:
    // Presents the ad; onUserEarnedReward runs once the user has earned the reward, which
    // does not happen when the ad is closed early or fails to show.
    virtual void Show(RewardCallback onUserEarnedReward) = 0;
};

}  // namespace game::ads::sdk
