#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/ads/sdk/AdError.h"
#include "game/ads/sdk/AdPosition.h"
#include "game/ads/sdk/AdRequest.h"
#include "game/ads/sdk/AdSize.h"
#include "game/ads/sdk/IBannerView.h"
#include "game/ads/sdk/IInterstitialAd.h"
#include "game/ads/sdk/IRewardedAd.h"
#include "game/ads/sdk/IRewardedInterstitialAd.h"
#include "game/ads/sdk/InitializationStatus.h"
#include "game/ads/sdk/RequestConfiguration.h"

namespace game::ads::sdk {

// Identifies one full-screen load so that it can be cancelled; never 0.
using AdLoadId = std::uint64_t;

// Receives exactly one of the two: the loaded ad (error empty) or the error (ad empty).
template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

using InitializationCallback = std::function<void(const InitializationStatus& status)>;

// The mobile ads SDK as the ad units use it.
//
// Threads: every operation, of the SDK and of the views and ads it hands out, may be called
// from any thread, including from inside a callback. Callbacks and events may arrive on a
// thread of the SDK's own, never under a lock of the SDK, so a callback may call straight
// back into it. Where each implementation delivers them:
// - SimulatedAdsSdk: through its delivery, never inside the call that caused them, one at a
//   time: on its worker thread (the window), or on the thread that drives its queue (a
//   headless run, on the run's clock).
// - ControlledAdsSdk (the test double in tests/support): on whichever thread the test fires
//   them from, or inside the load call itself when the test asks for synchronous failures.
// Code on top of this interface must cope with all of these.
class IMobileAdsSdk {
public:
    virtual ~IMobileAdsSdk() = default;

    // Applies to every request sent from now on.
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    virtual RequestConfiguration GetRequestConfiguration() const = 0;

    // Starts the SDK; onComplete runs once initialisation has finished (once per call).
    virtual void Initialize(InitializationCallback onComplete) = 0;

    virtual std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId,
                                                          AdSize size, AdPosition position) = 0;

    virtual AdLoadId LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                      AdLoadCallback<IInterstitialAd> onLoaded) = 0;
    virtual AdLoadId LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                                  AdLoadCallback<IRewardedAd> onLoaded) = 0;
    virtual AdLoadId LoadRewardedInterstitial(const std::string& adUnitId,
                                              const AdRequest& request,
                                              AdLoadCallback<IRewardedInterstitialAd> onLoaded) = 0;

    // The load's callback does not start after this returns, and if it was running on
    // another thread it has finished. An unknown or finished load is ignored.
    virtual void CancelLoad(AdLoadId id) = 0;

protected:
    IMobileAdsSdk() = default;
    IMobileAdsSdk(const IMobileAdsSdk&) = delete;
    IMobileAdsSdk& operator=(const IMobileAdsSdk&) = delete;
};

}  // namespace game::ads::sdk
