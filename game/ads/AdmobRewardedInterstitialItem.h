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

// A rewarded interstitial unit. Loads its first ad when created and is available while it
// holds one; showing lets go of it. The show is done once the reward is earned, and the next
// load starts then; a show that fails starts the next load without the callback. A failed
// load is tried again after the retry backoff.
class AdmobRewardedInterstitialItem final : public AdvertisingItem {
public:
    AdmobRewardedInterstitialItem(std::string id, engine::Ref<MainThreadDispatcher> mainThread,
                                  int priority);
    ~AdmobRewardedInterstitialItem() override;

    // An ad is held (the format has no can-be-shown query).
    bool IsAvailable() override;
    void OnLoad() override { Load(); }
    void OnShow() override;
    void Hide() override {}
    void SetPosition(AdvertisingPosition) override {}

    const std::string& Id() const { return _id; }

private:
    using Ad = ads::sdk::IRewardedInterstitialAd;

    void Load();
    void AdLoadedCallback(std::shared_ptr<Ad> ad, std::optional<ads::sdk::AdError> error);
    void ShowedCallback(const ads::sdk::Reward& reward);
    void HandleAdFailedToPresent(const ads::sdk::AdError& error);

    const std::string _id;
    const std::shared_ptr<ads::sdk::IMobileAdsSdk> _sdk;
    const std::shared_ptr<ads::sdk::CallbackGate> _guard;
    LoadRetry _retry;

    mutable std::mutex _mutex;
    std::shared_ptr<Ad> _rewardedInterstitialAd;
    // The ad on screen, kept alive until the next show.
    std::shared_ptr<Ad> _presented;
    ads::sdk::AdLoadId _loadId = 0;
};

}  // namespace game
