#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/sdk/CallbackGate.h"
#include "game/ads/sdk/SdkWorker.h"
#include "game/ads/sdk/SimulatedAdsSdk.h"

namespace game::ads::sdk {

class SimulatedBannerView;

// What the simulated SDK and the views and ads it hands out share: options, request
// records, pending loads, the card on screen and the worker. Views and ads keep it by weak
// reference, so they stay safe to call once the SDK is gone (they just do nothing).
class SimulatedSdkState {
public:
    using Options = SimulatedAdsSdk::Options;
    using UnitBehaviour = SimulatedAdsSdk::UnitBehaviour;
    using Clock = SdkWorker::Clock;

    // The side of a full-screen ad that the card needs.
    class Presentable {
    public:
        virtual ~Presentable() = default;
        virtual AdKind Kind() const = 0;
        virtual const std::string& AdUnitId() const = 0;
        // Worker thread: the reward (when earned) and then the closed event.
        virtual void DeliverClosed(const RewardCallback& reward, const Reward& value) = 0;
        virtual void DeliverFailed(const AdError& error) = 0;
    };

    struct LoadOutcome {
        std::optional<AdError> error;
        Clock::duration delay{};
    };

    explicit SimulatedSdkState(Options options);

    SdkWorker& Worker() { return worker_; }
    void Shutdown() { worker_.Stop(); }

    void SetUnitBehaviour(const std::string& adUnitId, const UnitBehaviour& behaviour);
    void SetConfiguration(const RequestConfiguration& configuration);
    RequestConfiguration Configuration() const;
    void Initialize(InitializationCallback onComplete);
    bool IsInitialized() const;

    // Records the request and decides how it ends.
    LoadOutcome Decide(AdKind kind, const std::string& adUnitId, const AdRequest& request);
    std::vector<AdRequestRecord> Requests() const;

    AdLoadId RegisterLoad(std::shared_ptr<CallbackGate> gate);
    void FinishLoad(AdLoadId id);
    void CancelLoad(AdLoadId id);

    void Present(const std::shared_ptr<Presentable>& ad, RewardCallback reward);
    void PostFailed(const std::shared_ptr<Presentable>& ad, const AdError& error);
    // Takes the ad's card off the screen without a closed event (the ad was destroyed).
    void DropCard(const Presentable* ad);
    std::optional<SimulatedAdsSdk::TestCard> CurrentCard() const;
    bool CloseCard();

    void AddBanner(std::weak_ptr<SimulatedBannerView> banner);
    std::vector<SimulatedAdsSdk::BannerState> Banners() const;

    static void Validate(const std::string& where, std::optional<double> fillRate,
                         std::optional<SimulatedAdsSdk::Milliseconds> delay);

private:
    struct ShownCard {
        SimulatedAdsSdk::TestCard card;
        std::shared_ptr<Presentable> ad;
        RewardCallback reward;
        Clock::time_point shownAt;
    };

    const UnitBehaviour* BehaviourOf(const std::string& adUnitId) const;
    // A number in [0, 1) fixed by the seed, the unit and the index of its load.
    double Roll(const std::string& adUnitId, std::uint64_t index) const;

    const Options options_;
    mutable std::mutex mutex_;
    RequestConfiguration configuration_;
    std::map<std::string, UnitBehaviour> behaviours_;
    std::map<std::string, std::uint64_t> loadCounts_;
    std::vector<AdRequestRecord> requests_;
    bool initializationStarted_ = false;
    bool initialized_ = false;
    Clock::time_point initializedAt_{};
    std::map<AdLoadId, std::shared_ptr<CallbackGate>> loads_;
    AdLoadId lastLoadId_ = 0;
    std::optional<ShownCard> card_;
    std::uint64_t lastCardId_ = 0;
    std::vector<std::weak_ptr<SimulatedBannerView>> banners_;
    // Last, so that it stops before the members its tasks use go away.
    SdkWorker worker_;
};

}  // namespace game::ads::sdk
