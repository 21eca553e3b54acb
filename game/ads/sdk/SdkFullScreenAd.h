#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/sdk/IInterstitialAd.h"
#include "game/ads/sdk/IRewardedAd.h"
#include "game/ads/sdk/IRewardedInterstitialAd.h"

namespace game::ads::sdk {

class SdkCore;
struct AdState;

// The side of a full-screen ad that its SDK drives: its state, and its events and reward,
// each delivered through the ad's gate (nothing arrives once it is destroyed).
class SdkFullScreenAdBase {
public:
    virtual ~SdkFullScreenAdBase() = default;

    virtual IFullScreenAd& Ad() = 0;
    AdState State() const;
    // The ad's answer to CanShow() while it has not been shown (true at first).
    void SetCanShow(bool canShow);

    // Each returns whether it was delivered. A reward needs a reward callback from Show.
    bool DeliverClosed();
    bool DeliverFailed(const AdError& error);
    bool DeliverReward(const Reward& reward);

protected:
    SdkFullScreenAdBase(std::weak_ptr<SdkCore> core, AdKind kind, std::string adUnitId);

    bool CanShowNow() const;
    void DestroyNow();
    // Show: counts it, keeps the reward callback and tells the core.
    void Present(RewardCallback reward);
    virtual std::shared_ptr<SdkFullScreenAdBase> Self() = 0;
    virtual void RaiseClosed() = 0;
    virtual void RaiseFailed(const AdError& error) = 0;

    const std::weak_ptr<SdkCore> core_;
    const AdKind kind_;
    const std::string adUnitId_;

private:
    void Note(const std::string& operation) const;

    mutable std::mutex mutex_;
    bool canShow_ = true;
    int shows_ = 0;
    bool destroyed_ = false;
    RewardCallback reward_;
    CallbackGate gate_;
};

// How each format spells Show: the interstitial without a reward callback, the rewarded
// formats with one.
template <class Interface>
class ShowAs : public Interface {
public:
    void Show(RewardCallback onUserEarnedReward) final { ShowWith(std::move(onUserEarnedReward)); }

protected:
    virtual void ShowWith(RewardCallback reward) = 0;
};

template <>
class ShowAs<IInterstitialAd> : public IInterstitialAd {
public:
    void Show() final { ShowWith({}); }

protected:
    virtual void ShowWith(RewardCallback reward) = 0;
};

// A loaded full-screen ad of the simulated SDK or its test double, for each of the formats.
template <class Interface>
class SdkFullScreenAd final : public ShowAs<Interface>,
                              public SdkFullScreenAdBase,
                              public std::enable_shared_from_this<SdkFullScreenAd<Interface>> {
public:
    SdkFullScreenAd(std::weak_ptr<SdkCore> core, AdKind kind, std::string adUnitId)
        : SdkFullScreenAdBase(std::move(core), kind, std::move(adUnitId)) {}

    AdKind Kind() const override { return kind_; }
    const std::string& AdUnitId() const override { return adUnitId_; }
    bool CanShow() const override { return CanShowNow(); }
    void Destroy() override { DestroyNow(); }
    IFullScreenAd& Ad() override { return *this; }

private:
    void ShowWith(RewardCallback reward) override { Present(std::move(reward)); }
    std::shared_ptr<SdkFullScreenAdBase> Self() override { return this->shared_from_this(); }
    void RaiseClosed() override { this->closed_.Raise(); }
    void RaiseFailed(const AdError& error) override { this->failed_.Raise(error); }
};

}  // namespace game::ads::sdk
