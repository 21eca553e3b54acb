#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/ads/AdmobFullScreenItem.h"
#include "game/ads/sdk/IRewardedInterstitialAd.h"

namespace game {

// A rewarded interstitial unit. Loads its first ad when created and is available while it
// holds one; showing lets go of it. The show is done once the reward is earned, and the next
// load starts then; a show that fails starts the next load without the callback. A failed
// load is tried again after the retry backoff.
class AdmobRewardedInterstitialItem final
    : public AdmobFullScreenItem<ads::sdk::IRewardedInterstitialAd> {
public:
    AdmobRewardedInterstitialItem(std::string id, engine::Ref<MainThreadDispatcher> mainThread,
                                  int priority);
    ~AdmobRewardedInterstitialItem() override { Shutdown(); }

    // An ad is held (the format has no can-be-shown query).
    bool IsAvailable() override { return Held() != nullptr; }
    void OnShow() override;

    const std::string& Id() const { return AdUnitId(); }

private:
    using Ad = ads::sdk::IRewardedInterstitialAd;

    void AdLoadedCallback(std::shared_ptr<Ad> ad, std::optional<ads::sdk::AdError> error);
    void ShowedCallback(const ads::sdk::Reward& reward);
    void HandleAdFailedToPresent(const ads::sdk::AdError& error);

    // The ad on screen, kept alive until the next show. Main thread.
    std::shared_ptr<Ad> _presented;
};

}  // namespace game
