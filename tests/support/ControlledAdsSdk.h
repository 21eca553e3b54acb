#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/sdk/SdkCore.h"

namespace game::ads::sdk {

class ControlledCore;

// The test double of the ads SDK, on the simulator's core. It records every call and answers
// nothing by itself: each load stays pending until the test completes or fails it, and a
// shown ad stays up until the test fires its events. Whatever the test fires runs on the
// thread the test calls from: its own, or one it creates to play the SDK's thread. In
// synchronous-failure mode a load fails inside the load call itself, on the caller's thread.
//
// Every method is safe to call from any thread. The double starts no thread of its own;
// destroying it drops what is still pending.
class ControlledAdsSdk final : public CoreAdsSdk {
public:
    static constexpr int kAlways = -1;

    using AdState = sdk::AdState;
    using BannerState = sdk::BannerState;
    using PendingLoad = sdk::PendingLoad;

    struct Call {
        // "LoadInterstitial unit-1", "Banner.Hide unit-2", "Interstitial.Show unit-1", ...
        std::string text;
        std::thread::id thread;
    };

    ControlledAdsSdk();
    ~ControlledAdsSdk() override;

    std::vector<Call> Calls() const;
    std::vector<std::string> CallTexts() const;

    // Initialisation: the callbacks of Initialize calls wait until the test completes them.
    std::size_t PendingInitializations() const;
    // Runs every waiting initialisation callback on the calling thread; throws
    // std::logic_error when none waits.
    void CompleteInitialization(const InitializationStatus& status = {});

    // Loads, banner loads included, oldest first.
    std::vector<PendingLoad> PendingLoads() const;
    // For loads started on other threads: waits until at least count are pending.
    bool WaitForPendingLoads(std::size_t count, std::chrono::milliseconds timeout) const;
    // The oldest pending load (of that unit, when one is named); throws std::logic_error
    // when there is none.
    AdLoadId NextPendingLoad(const std::string& adUnitId = {}) const;
    // Completes the load on the calling thread: a full-screen load creates its ad, hands it to
    // the callback and returns it; a banner load raises Loaded and returns null. Returns null
    // as well when the load was cancelled meanwhile. Throws std::logic_error for an id
    // that is not pending.
    std::shared_ptr<IFullScreenAd> CompleteLoad(AdLoadId id);
    void FailLoad(AdLoadId id, const AdError& error);
    std::shared_ptr<IFullScreenAd> CompleteNextLoad();
    void FailNextLoad(const AdError& error);

    // The next count loads (kAlways: every load until stopped) fail inside the load call.
    void FailLoadsSynchronously(const AdError& error, int count = kAlways);
    void StopFailingSynchronously();

    // The full-screen ads the double has created, oldest first. The queries and Fire...
    // calls below throw std::invalid_argument for an ad or view the double did not create.
    std::vector<std::shared_ptr<IFullScreenAd>> Ads() const;
    AdState StateOf(const IFullScreenAd& ad) const;
    // The ad's answer to CanShow() while it has not been shown (true at first).
    void SetCanShow(const IFullScreenAd& ad, bool canShow);
    // Each returns whether the event was delivered: nothing is delivered once the ad is
    // destroyed, and FireReward needs a reward callback from Show.
    bool FireClosed(const IFullScreenAd& ad);
    bool FireFailedToShow(const IFullScreenAd& ad, const AdError& error);
    bool FireReward(const IFullScreenAd& ad, const Reward& reward = {"reward", 1});

    std::vector<std::shared_ptr<IBannerView>> BannerViews() const;
    BannerState StateOf(const IBannerView& banner) const;

    void Initialize(InitializationCallback onComplete) override;

private:
    explicit ControlledAdsSdk(std::shared_ptr<ControlledCore> core);

    const std::shared_ptr<ControlledCore> controlled_;
};

}  // namespace game::ads::sdk
