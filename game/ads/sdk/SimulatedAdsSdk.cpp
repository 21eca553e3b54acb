#include "game/ads/sdk/SimulatedAdsSdk.h"

#include <stdexcept>
#include <utility>

#include "game/ads/sdk/SimulatedBannerView.h"
#include "game/ads/sdk/SimulatedFullScreenAd.h"
#include "game/ads/sdk/SimulatedSdkState.h"

namespace game::ads::sdk {

namespace {

template <class Ad, class Implementation>
AdLoadId LoadFullScreen(const std::shared_ptr<SimulatedSdkState>& state, AdKind kind,
                        const std::string& adUnitId, const AdRequest& request,
                        AdLoadCallback<Ad> onLoaded) {
    auto outcome = state->Decide(kind, adUnitId, request);
    auto gate = std::make_shared<CallbackGate>();
    const AdLoadId id = state->RegisterLoad(gate);
    // The worker never outlives the state, so the task may keep a plain pointer to it.
    SimulatedSdkState* raw = state.get();
    std::weak_ptr<SimulatedSdkState> weak = state;
    raw->Worker().Post(outcome.delay, [raw, weak, id, gate, adUnitId, error = outcome.error,
                                       onLoaded = std::move(onLoaded)] {
        std::shared_ptr<Ad> ad;
        if (!error) ad = std::make_shared<Implementation>(weak, adUnitId);
        gate->Run([&] {
            if (onLoaded) onLoaded(ad, error);
        });
        raw->FinishLoad(id);
    });
    return id;
}

}  // namespace

SimulatedAdsSdk::SimulatedAdsSdk() : SimulatedAdsSdk(Options{}) {}

SimulatedAdsSdk::SimulatedAdsSdk(Options options) {
    SimulatedSdkState::Validate("SimulatedAdsSdk options", options.fillRate,
                                options.loadDelay);
    SimulatedSdkState::Validate("SimulatedAdsSdk options (initializationDelay)", std::nullopt,
                                options.initializationDelay);
    SimulatedSdkState::Validate("SimulatedAdsSdk options (rewardAfter)", std::nullopt,
                                options.rewardAfter);
    state_ = std::make_shared<SimulatedSdkState>(std::move(options));
}

SimulatedAdsSdk::~SimulatedAdsSdk() {
    // Join here, while we still own the state: the worker must never be the last owner.
    state_->Shutdown();
}

void SimulatedAdsSdk::SetUnitBehaviour(const std::string& adUnitId,
                                       const UnitBehaviour& behaviour) {
    state_->SetUnitBehaviour(adUnitId, behaviour);
}

std::vector<AdRequestRecord> SimulatedAdsSdk::Requests() const { return state_->Requests(); }

bool SimulatedAdsSdk::IsInitialized() const { return state_->IsInitialized(); }

std::thread::id SimulatedAdsSdk::WorkerThreadId() const { return state_->Worker().ThreadId(); }

std::optional<SimulatedAdsSdk::TestCard> SimulatedAdsSdk::CurrentCard() const {
    return state_->CurrentCard();
}

bool SimulatedAdsSdk::CloseCard() { return state_->CloseCard(); }

std::vector<SimulatedAdsSdk::BannerState> SimulatedAdsSdk::Banners() const {
    return state_->Banners();
}

void SimulatedAdsSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
    state_->SetConfiguration(configuration);
}

RequestConfiguration SimulatedAdsSdk::GetRequestConfiguration() const {
    return state_->Configuration();
}

void SimulatedAdsSdk::Initialize(InitializationCallback onComplete) {
    state_->Initialize(std::move(onComplete));
}

std::shared_ptr<IBannerView> SimulatedAdsSdk::CreateBannerView(const std::string& adUnitId,
                                                               AdSize size,
                                                               AdPosition position) {
    if (size.width <= 0 || size.height <= 0) {
        throw std::invalid_argument("SimulatedAdsSdk::CreateBannerView('" + adUnitId +
                                    "'): size " + std::to_string(size.width) + "x" +
                                    std::to_string(size.height) + " is empty");
    }
    if (!IsValid(position)) {
        throw std::out_of_range("SimulatedAdsSdk::CreateBannerView('" + adUnitId + "'): " +
                                std::to_string(static_cast<int>(position)) +
                                " is not a banner position");
    }
    auto banner = std::make_shared<SimulatedBannerView>(state_, adUnitId, size, position);
    state_->AddBanner(banner);
    return banner;
}

AdLoadId SimulatedAdsSdk::LoadInterstitial(const std::string& adUnitId,
                                           const AdRequest& request,
                                           AdLoadCallback<IInterstitialAd> onLoaded) {
    return LoadFullScreen<IInterstitialAd, SimulatedInterstitialAd>(
        state_, AdKind::Interstitial, adUnitId, request, std::move(onLoaded));
}

AdLoadId SimulatedAdsSdk::LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                                       AdLoadCallback<IRewardedAd> onLoaded) {
    return LoadFullScreen<IRewardedAd, SimulatedRewardedAd>(state_, AdKind::Rewarded, adUnitId,
                                                            request, std::move(onLoaded));
}

AdLoadId SimulatedAdsSdk::LoadRewardedInterstitial(
    const std::string& adUnitId, const AdRequest& request,
    AdLoadCallback<IRewardedInterstitialAd> onLoaded) {
    return LoadFullScreen<IRewardedInterstitialAd, SimulatedRewardedInterstitialAd>(
        state_, AdKind::RewardedInterstitial, adUnitId, request, std::move(onLoaded));
}

void SimulatedAdsSdk::CancelLoad(AdLoadId id) { state_->CancelLoad(id); }

}  // namespace game::ads::sdk
