/*
 * Full-screen ads whose events are fired by the test. Show goes through Present, which counts it
 * and keeps the reward callback; the Fire methods later raise events or call that callback through
 * the callback gate. Destroy drops the callback and closes the gate, after which the Fire methods
 * return false. The mutex guards the fields and is released before any handler runs, so handlers
 * may call back into the ad.
 */
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/sdk/ControlledSdkState.h"
#include "game/ads/sdk/IInterstitialAd.h"
#include "game/ads/sdk/IRewardedAd.h"
#include "game/ads/sdk/IRewardedInterstitialAd.h"

namespace game::ads::sdk {

// A full-screen ad of the test double, for each of the three formats (the final classes
// below differ only in how Show is spelled). Show is recorded; what follows it is up to the
// test, through ControlledAdsSdk::Fire...
template <class Interface>
class ControlledFullScreenAd : public Interface, public ControlledSdkState::Controllable {
public:
    ControlledFullScreenAd(std::weak_ptr<ControlledSdkState> state, AdKind kind,
                           std::string adUnitId)
        : state_(std::move(state)), kind_(kind), adUnitId_(std::move(adUnitId)) {}

    AdKind Kind() const override { return kind_; }
    const std::string& AdUnitId() const override { return adUnitId_; }

    bool CanShow() const override {
        std::lock_guard lock(mutex_);
        // An ad is good for one show: once shows_ is 1 this stays false, whatever SetCanShow says.
        return canShow_ && shows_ == 0 && !destroyed_;
    }

    void Destroy() override {
        Record("Destroy");
        RewardCallback dropped;  // the caller's callback is released outside our lock
        {
            std::lock_guard lock(mutex_);
            destroyed_ = true;
            std::swap(dropped, reward_);
        }
        // Closed after mutex_ is released, because it waits for handlers on other threads and
        // those may call CanShow or State, which take mutex_.
        gate_.Close();
    }

    const IFullScreenAd& Ad() const override { return *this; }

    ControlledAdsSdk::AdState State() const override {
        std::lock_guard lock(mutex_);
        // Repeats the test in CanShow instead of calling it, as mutex_ is not recursive and is
        // already held.
        return {kind_, adUnitId_, shows_, destroyed_, canShow_ && shows_ == 0 && !destroyed_,
                static_cast<bool>(reward_)};
    }

    void SetCanShow(bool canShow) override {
        std::lock_guard lock(mutex_);
        canShow_ = canShow;
    }

    bool FireClosed() override {
        // The this-> is needed because closed_ comes from a base that depends on the template
        // parameter. The event is not tied to Show: it can be fired before any show, and true
        // means the gate was open, not that someone was listening.
        return gate_.Run([&] { this->closed_.Raise(); });
    }

    bool FireFailedToShow(const AdError& error) override {
        return gate_.Run([&] { this->failed_.Raise(error); });
    }

    bool FireReward(const Reward& reward) override {
        RewardCallback callback;
        {
            std::lock_guard lock(mutex_);
            // Copied so the callback can run without the lock and survive a Destroy() made from
            // inside it. The stored one stays, so firing twice rewards twice.
            callback = reward_;
        }
        // Empty before the first Show, after Destroy, and for interstitials, which pass no
        // callback.
        if (!callback) return false;
        // The ad may have been destroyed since the copy was made; the closed gate then refuses the
        // call.
        return gate_.Run([&] { callback(reward); });
    }

protected:
    // Does not ask CanShow: a second Show is counted too, making shows_ 2, and its callback
    // replaces the first. On a destroyed ad the call is only recorded.
    void Present(RewardCallback reward) {
        Record("Show");
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        ++shows_;
        std::swap(reward_, reward);  // the previous callback goes with `reward`, unlocked
    }

private:
    void Record(const std::string& operation) const {
        // Gives texts such as "Rewarded.Show" and the ad unit id; nothing is recorded once the SDK
        // state is gone.
        if (auto state = state_.lock()) {
            state->Record(std::string(ToString(kind_)) + "." + operation + " " + adUnitId_);
        }
    }

    const std::weak_ptr<ControlledSdkState> state_;
    const AdKind kind_;
    const std::string adUnitId_;
    mutable std::mutex mutex_;
    bool canShow_ = true;
    int shows_ = 0;
    bool destroyed_ = false;
    RewardCallback reward_;
    CallbackGate gate_;
};

class ControlledInterstitialAd final : public ControlledFullScreenAd<IInterstitialAd> {
public:
    ControlledInterstitialAd(std::weak_ptr<ControlledSdkState> state, std::string adUnitId)
        : ControlledFullScreenAd(std::move(state), AdKind::Interstitial, std::move(adUnitId)) {}

    // The empty callback makes FireReward return false for this format.
    void Show() override { Present({}); }
};

class ControlledRewardedAd final : public ControlledFullScreenAd<IRewardedAd> {
public:
    ControlledRewardedAd(std::weak_ptr<ControlledSdkState> state, std::string adUnitId)
        : ControlledFullScreenAd(std::move(state), AdKind::Rewarded, std::move(adUnitId)) {}

    void Show(RewardCallback onUserEarnedReward) override {
        Present(std::move(onUserEarnedReward));
    }
};

class ControlledRewardedInterstitialAd final
    : public ControlledFullScreenAd<IRewardedInterstitialAd> {
public:
    ControlledRewardedInterstitialAd(std::weak_ptr<ControlledSdkState> state,
                                     std::string adUnitId)
        : ControlledFullScreenAd(std::move(state), AdKind::RewardedInterstitial,
                                 std::move(adUnitId)) {}

    void Show(RewardCallback onUserEarnedReward) override {
        Present(std::move(onUserEarnedReward));
    }
};

}  // namespace game::ads::sdk
