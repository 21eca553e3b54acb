/*
 * Gives the three simulated full-screen formats one implementation of showing, destroying and
 * event delivery. Show leads to Present, which marks the ad as used and hands it to the shared
 * state; the state later answers from a worker task through DeliverClosed or DeliverFailed. The
 * mutex guards the two flags, and the gate wraps the events until Destroy closes it. Ads must be
 * owned by a shared_ptr, since Present calls shared_from_this.
 */
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/sdk/IInterstitialAd.h"
#include "game/ads/sdk/IRewardedAd.h"
#include "game/ads/sdk/IRewardedInterstitialAd.h"
#include "game/ads/sdk/SimulatedSdkState.h"

namespace game::ads::sdk {

// A loaded full-screen ad of the simulated SDK, for each of the three formats (the final
// classes below differ only in how Show is spelled). Showing puts its test card on the
// screen; the events arrive on the SDK's worker thread.
template <class Interface>
class SimulatedFullScreenAd
    : public Interface,
      public SimulatedSdkState::Presentable,
      public std::enable_shared_from_this<SimulatedFullScreenAd<Interface>> {
public:
    SimulatedFullScreenAd(std::weak_ptr<SimulatedSdkState> state, AdKind kind,
                          std::string adUnitId)
        : state_(std::move(state)), kind_(kind), adUnitId_(std::move(adUnitId)) {}

    AdKind Kind() const override { return kind_; }
    const std::string& AdUnitId() const override { return adUnitId_; }

    // True does not promise a successful show: another ad's card or a showError override can still
    // make it fail.
    bool CanShow() const override {
        std::lock_guard lock(mutex_);
        return !shown_ && !destroyed_ && !state_.expired();
    }

    void Destroy() override {
        {
            std::lock_guard lock(mutex_);
            if (destroyed_) return;
            destroyed_ = true;
        }
        // The mutex is already free, so an event handler still running inside the gate can call
        // CanShow without blocking on it.
        gate_.Close();
        if (auto state = state_.lock()) state->DropCard(this);
    }

    void DeliverClosed(const RewardCallback& reward, const Reward& value) override {
        gate_.Run([&] {
            // The callback is empty when no reward was earned. Otherwise it runs before the closed
            // event, within the same gate run.
            if (reward) reward(value);
            this->closed_.Raise();
        });
    }

    void DeliverFailed(const AdError& error) override {
        gate_.Run([&] { this->failed_.Raise(error); });
    }

protected:
    void Present(RewardCallback reward) {
        bool shownBefore;
        {
            std::lock_guard lock(mutex_);
            if (destroyed_) return;
            // Reading and setting the flag under one lock lets only one of two simultaneous shows
            // count as the first. The ad is used up even if the show then fails: refused because
            // another card is up, its next Show reports AlreadyShown.
            shownBefore = shown_;
            shown_ = true;
        }
        auto state = state_.lock();
        if (!state) return;  // the SDK is gone: nothing can come on screen
        auto self = this->shared_from_this();
        if (shownBefore) {
            state->PostFailed(self, AdError(AdErrorCode::AlreadyShown,
                                            "this ad of unit '" + adUnitId_ +
                                                "' has been shown already"));
        } else {
            state->Present(self, std::move(reward));
        }
    }

private:
    // Weak, because the state owns the ad while its card is up; a strong pointer back would form a
    // cycle.
    const std::weak_ptr<SimulatedSdkState> state_;
    const AdKind kind_;
    const std::string adUnitId_;
    mutable std::mutex mutex_;
    bool shown_ = false;
    bool destroyed_ = false;
    CallbackGate gate_;
};

class SimulatedInterstitialAd final : public SimulatedFullScreenAd<IInterstitialAd> {
public:
    SimulatedInterstitialAd(std::weak_ptr<SimulatedSdkState> state, std::string adUnitId)
        : SimulatedFullScreenAd(std::move(state), AdKind::Interstitial, std::move(adUnitId)) {}

    // With an empty callback, closing the card never counts as earning a reward.
    void Show() override { Present({}); }
};

class SimulatedRewardedAd final : public SimulatedFullScreenAd<IRewardedAd> {
public:
    SimulatedRewardedAd(std::weak_ptr<SimulatedSdkState> state, std::string adUnitId)
        : SimulatedFullScreenAd(std::move(state), AdKind::Rewarded, std::move(adUnitId)) {}

    void Show(RewardCallback onUserEarnedReward) override {
        Present(std::move(onUserEarnedReward));
    }
};

class SimulatedRewardedInterstitialAd final
    : public SimulatedFullScreenAd<IRewardedInterstitialAd> {
public:
    SimulatedRewardedInterstitialAd(std::weak_ptr<SimulatedSdkState> state, std::string adUnitId)
        : SimulatedFullScreenAd(std::move(state), AdKind::RewardedInterstitial,
                                std::move(adUnitId)) {}

    void Show(RewardCallback onUserEarnedReward) override {
        Present(std::move(onUserEarnedReward));
    }
};

}  // namespace game::ads::sdk
