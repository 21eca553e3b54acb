#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/ads/AdmobFullScreenItem.h"
#include "game/ads/sdk/IRewardedAd.h"

namespace game {

// A rewarded unit. Loads its first ad when created; a shown ad is done once the reward is
// earned, and the next load starts then. An ad closed early, or one that fails to show,
// ends nothing: no callback and no new load. A failed load is tried again after the retry
// backoff.
class AdmobRewardedItem final : public AdmobFullScreenItem<ads::sdk::IRewardedAd> {
public:
    AdmobRewardedItem(std::string id, engine::Ref<MainThreadDispatcher> mainThread, int priority);
    ~AdmobRewardedItem() override { Shutdown(); }

    void OnShow() override;

private:
    using Ad = ads::sdk::IRewardedAd;

    void HandleRewardLoaded(std::shared_ptr<Ad> ad, std::optional<ads::sdk::AdError> error);
    void HandleUserEarnedReward(const ads::sdk::Reward& reward);
};

}  // namespace game
