#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "game/ads/AdvertisingItem.h"
#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/LoadRetry.h"
#include "game/ads/sdk/IMobileAdsSdk.h"

namespace game {

// A rewarded unit. Loads its first ad when created; a shown ad is done once the reward is
// earned, and the next load starts then. An ad closed early, or one that fails to show,
// ends nothing: no callback and no new load. A failed load is tried again after the retry
// backoff.
class AdmobRewardedItem final : public AdvertisingItem {
public:
    AdmobRewardedItem(std::string id, engine::Ref<MainThreadDispatcher> mainThread, int priority);
    ~AdmobRewardedItem() override;

    // An ad is held and the SDK says it can be shown.
    bool IsAvailable() override;
    void OnLoad() override { Load(); }
    void OnShow() override;
    void Hide() override {}
    void SetPosition(AdvertisingPosition) override {}

    const std::string& AdUnitId() const { return _adUnitId; }

private:
    using Ad = ads::sdk::IRewardedAd;

    void Load();
    void HandleRewardLoaded(std::shared_ptr<Ad> ad, std::optional<ads::sdk::AdError> error);
    void HandleUserEarnedReward(const ads::sdk::Reward& reward);
    std::shared_ptr<Ad> Held() const;

    const std::string _adUnitId;
    const std::shared_ptr<ads::sdk::IMobileAdsSdk> _sdk;
    const std::shared_ptr<ads::sdk::CallbackGate> _guard;
    LoadRetry _retry;

    mutable std::mutex _mutex;
    std::shared_ptr<Ad> _rewardedAd;
    ads::sdk::AdLoadId _loadId = 0;
};

}  // namespace game
