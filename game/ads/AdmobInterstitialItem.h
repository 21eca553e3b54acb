#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "game/ads/AdvertisingItem.h"
#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/LoadRetry.h"
#include "game/ads/sdk/IMobileAdsSdk.h"

namespace game {

// An interstitial unit. Loads its first ad when created; a shown ad is done when it closes
// or fails to show, and the next load starts then. A failed load is tried again after the
// retry backoff.
class AdmobInterstitialItem final : public AdvertisingItem {
public:
    AdmobInterstitialItem(std::string id, engine::Ref<MainThreadDispatcher> mainThread,
                          int priority);
    ~AdmobInterstitialItem() override;

    // An interstitial is held and the SDK says it can be shown.
    bool IsAvailable() override;
    void OnLoad() override { Load(); }
    void OnShow() override;
    void Hide() override {}
    void SetPosition(AdvertisingPosition) override {}

    const std::string& AdUnitId() const { return _adUnitId; }

private:
    using Ad = ads::sdk::IInterstitialAd;

    void Load();
    void HandleInterstitialLoad(std::shared_ptr<Ad> ad, std::optional<ads::sdk::AdError> error);
    void OnAdFullScreenContentClosed(std::uint64_t generation);
    void OnAdFullScreenContentFailed(std::uint64_t generation, const ads::sdk::AdError& error);
    // Unsubscribes the held ad's handlers the first time its show ends; false when this
    // event is not about the held ad or its end was already handled.
    bool EndShow(std::uint64_t generation);
    std::shared_ptr<Ad> Held() const;

    const std::string _adUnitId;
    const std::shared_ptr<ads::sdk::IMobileAdsSdk> _sdk;
    const std::shared_ptr<ads::sdk::CallbackGate> _guard;
    LoadRetry _retry;

    mutable std::mutex _mutex;
    std::shared_ptr<Ad> _interstitial;
    // Which held ad the events are about: a handler of a replaced ad does nothing.
    std::uint64_t _generation = 0;
    bool _showEnded = false;
    ads::sdk::SdkEvent<>::Token _closedToken = 0;
    ads::sdk::SdkEvent<const ads::sdk::AdError&>::Token _failedToken = 0;
    ads::sdk::AdLoadId _loadId = 0;
};

}  // namespace game
