#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/ads/AdmobFullScreenItem.h"
#include "game/ads/sdk/IInterstitialAd.h"

namespace game {

// An interstitial unit. Loads its first ad when created; a shown ad is done when it closes
// or fails to show, and the next load starts then. A failed load is tried again after the
// retry backoff.
class AdmobInterstitialItem final : public AdmobFullScreenItem<ads::sdk::IInterstitialAd> {
public:
    AdmobInterstitialItem(std::string id, engine::Ref<MainThreadDispatcher> mainThread,
                          int priority);
    ~AdmobInterstitialItem() override { Shutdown(); }

    void OnShow() override;

private:
    using Ad = ads::sdk::IInterstitialAd;

    void HandleInterstitialLoad(std::shared_ptr<Ad> ad, std::optional<ads::sdk::AdError> error);
    void OnAdFullScreenContentClosed(std::uint64_t generation);
    void OnAdFullScreenContentFailed(std::uint64_t generation, const ads::sdk::AdError& error);
};

}  // namespace game
