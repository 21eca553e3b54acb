#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "game/ads/AdvertisingItem.h"
#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/sdk/IMobileAdsSdk.h"

namespace game {

// A banner unit: one banner view at the top, hidden until shown. It is available once an ad
// has loaded into it; a failed load is logged and not retried. A banner never reports that
// its show is done, so the callback of a banner show never runs.
class AdmobBannerItem final : public AdvertisingItem {
public:
    AdmobBannerItem(std::string id, engine::Ref<MainThreadDispatcher> mainThread, int priority);
    ~AdmobBannerItem() override;

    bool IsAvailable() override { return _isAvailable.load(); }
    // Loads the same view again.
    void OnLoad() override;
    void OnShow() override;
    void Hide() override;
    // None leaves the view where it is; a value outside the enumeration throws
    // std::out_of_range naming "advertisingPosition".
    void SetPosition(AdvertisingPosition advertisingPosition) override;

    static ads::sdk::AdRequest GetRequest();

private:
    void OnAdLoaded();
    void OnAdFailedToLoad(const ads::sdk::AdError& error);

    const std::shared_ptr<ads::sdk::CallbackGate> _guard;
    std::shared_ptr<ads::sdk::IBannerView> _banner;
    // Written by the SDK's events, read on the main thread.
    std::atomic<bool> _isAvailable{false};
};

}  // namespace game
