#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/sdk/AdKind.h"
#include "game/ads/sdk/AdRequestRecord.h"
#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/sdk/IMobileAdsSdk.h"
#include "game/ads/sdk/Reward.h"
#include "game/ads/sdk/SdkFullScreenAd.h"

namespace game::ads::sdk {

class SdkBannerView;

// A banner view as the SDK sees it.
struct BannerState {
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool visible = false;
    bool destroyed = false;
    // Whether an ad has been loaded into it; only a visible, loaded banner is drawn.
    bool loaded = false;
    int loads = 0;
};

// A full-screen ad as the SDK sees it.
struct AdState {
    AdKind kind = AdKind::Interstitial;
    std::string adUnitId;
    int shows = 0;
    bool destroyed = false;
    bool canShow = false;
    // Whether the last Show passed a reward callback.
    bool hasRewardCallback = false;
};

struct PendingLoad {
    AdLoadId id = 0;
    AdRequestRecord record;
};

// What the simulated SDK and its test double share: the request configuration and records,
// the loads under way (each ends once, through a gate that cancelling closes), the banner
// views and the full-screen ads it hands out. The two differ only in the hooks: how a load
// ends, what a show does. Views and ads keep the core by weak reference, so they stay safe
// to call once their SDK is gone (they just do nothing).
class SdkCore : public std::enable_shared_from_this<SdkCore> {
public:
    // Ends a pending load with its result; returns the full-screen ad it created, if any.
    using Finisher = std::function<std::shared_ptr<IFullScreenAd>(const std::optional<AdError>&)>;

    // `name` starts the messages of the errors it raises ("SimulatedAdsSdk").
    explicit SdkCore(std::string name);
    virtual ~SdkCore();
    SdkCore(const SdkCore&) = delete;
    SdkCore& operator=(const SdkCore&) = delete;

    const std::string& Name() const { return name_; }

    void SetConfiguration(const RequestConfiguration& configuration);
    RequestConfiguration Configuration() const;
    std::vector<AdRequestRecord> Requests() const;

    // Throws std::invalid_argument for an empty size, std::out_of_range for a position that
    // is not one of the named ones.
    std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                  AdPosition position);
    // The views made so far, in creation order, destroyed ones included.
    std::vector<std::shared_ptr<SdkBannerView>> Banners() const;
    std::shared_ptr<SdkBannerView> BannerOf(const IBannerView& banner) const;

    template <class Ad>
    AdLoadId LoadFullScreen(AdKind kind, const std::string& adUnitId, const AdRequest& request,
                            AdLoadCallback<Ad> onLoaded);

    // Records the request and files the load. A later load of the same owner (a banner
    // view) supersedes one of its loads still pending. Then LoadStarted decides how it ends.
    AdLoadId StartLoad(AdKind kind, const std::string& adUnitId, const AdRequest& request,
                       const void* owner, Finisher finish);
    // Ends a pending load on the calling thread; empty when it is not pending (finished,
    // cancelled or superseded).
    std::optional<std::shared_ptr<IFullScreenAd>> Finish(AdLoadId id,
                                                         const std::optional<AdError>& result);
    // Once this returns the load's callback does not start, and one running has finished.
    void Cancel(AdLoadId id);
    void DropPendingOf(const void* owner);
    std::vector<PendingLoad> PendingLoads() const;
    bool WaitForPendingLoads(std::size_t count, std::chrono::milliseconds timeout) const;

    // Throws std::invalid_argument for an ad this core did not create or that is gone.
    std::shared_ptr<SdkFullScreenAdBase> AdOf(const IFullScreenAd& ad) const;

    // ---- hooks: where the simulator and the test double part ----
    // A call the views and ads received ("Banner.Hide unit-2"), for a double that logs them.
    virtual void Note(const std::string& call);
    // The load is filed; end it (Finish), now or later, or leave it to the test.
    virtual void LoadStarted(const PendingLoad& load) = 0;
    virtual void AdCreated(const std::shared_ptr<SdkFullScreenAdBase>& ad);
    // Show() was called on the ad; `first` is false when it had been shown before.
    virtual void ShowRequested(const std::shared_ptr<SdkFullScreenAdBase>& ad, bool first) = 0;
    virtual void AdDestroyed(const SdkFullScreenAdBase& ad);

private:
    struct Pending {
        PendingLoad load;
        const void* owner = nullptr;
        Finisher finish;
        std::shared_ptr<CallbackGate> gate;
        // Being finished right now: no longer listed, but still cancellable.
        bool finishing = false;
    };

    const std::string name_;
    mutable std::mutex mutex_;
    mutable std::condition_variable pendingChanged_;
    RequestConfiguration configuration_;
    std::vector<AdRequestRecord> requests_;
    AdLoadId lastLoadId_ = 0;
    std::vector<Pending> pending_;
    std::vector<std::shared_ptr<SdkBannerView>> banners_;
    // Weak: an ad lives as long as its holder wants it.
    std::vector<std::weak_ptr<SdkFullScreenAdBase>> ads_;
};

template <class Ad>
AdLoadId SdkCore::LoadFullScreen(AdKind kind, const std::string& adUnitId, const AdRequest& request,
                                 AdLoadCallback<Ad> onLoaded) {
    Note("Load" + std::string(ToString(kind)) + " " + adUnitId);
    std::weak_ptr<SdkCore> weak = weak_from_this();
    return StartLoad(kind, adUnitId, request, nullptr,
                     [this, weak, kind, adUnitId, onLoaded = std::move(onLoaded)](
                         const std::optional<AdError>& error) -> std::shared_ptr<IFullScreenAd> {
                         // Runs through the load's gate while the core files it: `this` is alive.
                         std::shared_ptr<SdkFullScreenAd<Ad>> ad;
                         if (!error) {
                             ad = std::make_shared<SdkFullScreenAd<Ad>>(weak, kind, adUnitId);
                             {
                                 std::lock_guard lock(mutex_);
                                 std::erase_if(ads_, [](const auto& w) { return w.expired(); });
                                 ads_.push_back(ad);
                             }
                             AdCreated(ad);
                         }
                         if (onLoaded) onLoaded(ad, error);
                         return ad;
                     });
}

}  // namespace game::ads::sdk

namespace game::ads::sdk {

// The operations of the mobile ads SDK that the simulator and its test double answer alike,
// on their core. Each adds how initialisation completes.
class CoreAdsSdk : public IMobileAdsSdk {
public:
    // Every load request received, pending or not, in order.
    std::vector<AdRequestRecord> Requests() const { return core_->Requests(); }

    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    RequestConfiguration GetRequestConfiguration() const override;
    std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                  AdPosition position) override;
    AdLoadId LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                              AdLoadCallback<IInterstitialAd> onLoaded) override;
    AdLoadId LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                          AdLoadCallback<IRewardedAd> onLoaded) override;
    AdLoadId LoadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                      AdLoadCallback<IRewardedInterstitialAd> onLoaded) override;
    void CancelLoad(AdLoadId id) override;

protected:
    explicit CoreAdsSdk(std::shared_ptr<SdkCore> core) : core_(std::move(core)) {}

    // Shared with the views and ads handed out, which may outlive the SDK object.
    const std::shared_ptr<SdkCore> core_;
};

}  // namespace game::ads::sdk
