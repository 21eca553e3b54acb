#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/sdk/ControlledAdsSdk.h"

namespace game::ads::sdk {

class ControlledBannerView;

// What the test double and the views and ads it hands out share: the call log, pending
// work and the registries that let a test reach an ad. Views and ads keep it by weak
// reference, so they stay safe to call after the double is gone.
class ControlledSdkState {
public:
    // The side of a full-screen ad that the test drives.
    class Controllable {
    public:
        virtual ~Controllable() = default;
        virtual const IFullScreenAd& Ad() const = 0;
        virtual ControlledAdsSdk::AdState State() const = 0;
        virtual void SetCanShow(bool canShow) = 0;
        virtual bool FireClosed() = 0;
        virtual bool FireFailedToShow(const AdError& error) = 0;
        virtual bool FireReward(const Reward& reward) = 0;
    };

    // Ends a pending load with its result; returns the full-screen ad it created, if any.
    using Finisher = std::function<std::shared_ptr<IFullScreenAd>(const std::optional<AdError>&)>;

    void Record(std::string text);
    std::vector<ControlledAdsSdk::Call> Calls() const;
    void RecordRequest(AdKind kind, const std::string& adUnitId, const AdRequest& request);
    std::vector<AdRequestRecord> Requests() const;

    void SetConfiguration(const RequestConfiguration& configuration);
    RequestConfiguration Configuration() const;

    void AddInitialization(InitializationCallback callback);
    std::size_t PendingInitializations() const;
    void CompleteInitialization(const InitializationStatus& status);

    void FailSynchronously(const AdError& error, int count);
    // The error this load has to fail with at once, if any; uses up one of the count.
    std::optional<AdError> TakeSynchronousFailure();
    AdLoadId NewLoadId();

    // owner: the banner view whose earlier pending load this one supersedes (else null).
    AdLoadId AddPending(AdKind kind, const std::string& adUnitId, const AdRequest& request,
                        const void* owner, Finisher finish);
    void DropPendingOf(const void* owner);
    std::vector<ControlledAdsSdk::PendingLoad> PendingLoads() const;
    bool WaitForPendingLoads(std::size_t count, std::chrono::milliseconds timeout) const;
    AdLoadId NextPendingLoad(const std::string& adUnitId) const;
    std::shared_ptr<IFullScreenAd> Finish(AdLoadId id, const std::optional<AdError>& result);
    void Cancel(AdLoadId id);

    void AddAd(std::shared_ptr<IFullScreenAd> ad, std::shared_ptr<Controllable> control);
    std::vector<std::shared_ptr<IFullScreenAd>> Ads() const;
    // Throws std::invalid_argument for an ad this double did not create.
    std::shared_ptr<Controllable> ControlOf(const IFullScreenAd& ad) const;

    void AddBanner(std::shared_ptr<ControlledBannerView> banner);
    std::vector<std::shared_ptr<IBannerView>> Banners() const;
    std::shared_ptr<ControlledBannerView> BannerOf(const IBannerView& banner) const;

private:
    struct Pending {
        ControlledAdsSdk::PendingLoad load;
        const void* owner = nullptr;
        Finisher finish;
        std::shared_ptr<CallbackGate> gate;
        // Being finished right now: no longer listed, but still cancellable.
        bool finishing = false;
    };
    struct OwnAd {
        std::shared_ptr<IFullScreenAd> ad;
        std::shared_ptr<Controllable> control;
    };

    mutable std::mutex mutex_;
    mutable std::condition_variable pendingChanged_;
    std::vector<ControlledAdsSdk::Call> calls_;
    std::vector<AdRequestRecord> requests_;
    RequestConfiguration configuration_;
    std::vector<InitializationCallback> initializations_;
    std::optional<AdError> synchronousError_;
    int synchronousCount_ = 0;
    AdLoadId lastLoadId_ = 0;
    std::vector<Pending> pending_;
    std::vector<OwnAd> ads_;
    std::vector<std::shared_ptr<ControlledBannerView>> banners_;
};

}  // namespace game::ads::sdk
