/*
 * An ads SDK for tests, in which nothing is loaded or shown until the test says so. The SDK calls
 * are recorded in a shared state object, and a load is parked there with a finisher. The test then
 * completes or fails it by id, which runs the finisher and, through it, the caller's callback.
 * Full-screen ads made this way are registered in the state, so the test can look up their control
 * side and fire their events. The ads and banner views hold the state only weakly.
 */
#include "game/ads/sdk/ControlledAdsSdk.h"

#include <stdexcept>
#include <utility>

#include "game/ads/sdk/ControlledBannerView.h"
#include "game/ads/sdk/ControlledFullScreenAd.h"
#include "game/ads/sdk/ControlledSdkState.h"

namespace game::ads::sdk {

namespace {

// Common path of the three full-screen loads. Ad is the interface the callback expects and
// Implementation the class made on success, so both must belong to the format named by kind.
template <class Ad, class Implementation>
AdLoadId LoadFullScreen(const std::shared_ptr<ControlledSdkState>& state, AdKind kind,
                        const std::string& adUnitId, const AdRequest& request,
                        AdLoadCallback<Ad> onLoaded) {
    // The kind's name completes the method name: RewardedInterstitial gives
    // "LoadRewardedInterstitial" and the ad unit id. The call and the request are recorded first,
    // so a load that fails synchronously shows up in both lists too.
    state->Record("Load" + std::string(ToString(kind)) + " " + adUnitId);
    state->RecordRequest(kind, adUnitId, request);
    if (auto error = state->TakeSynchronousFailure()) {
        // The caller has to cope with its callback running before the load call returns.
        const AdLoadId id = state->NewLoadId();
        // No pending load is added on this path. The callback has already run when the caller
        // receives the id, so the caller cannot yet match the two.
        if (onLoaded) onLoaded(nullptr, error);
        return id;
    }
    // The finisher lives in the state, so it keeps only a plain pointer to it.
    ControlledSdkState* raw = state.get();
    // The ad is registered in the state, so a strong pointer back from the ad would form a cycle
    // and neither would be freed.
    std::weak_ptr<ControlledSdkState> weak = state;
    return state->AddPending(
        kind, adUnitId, request, nullptr,
        [raw, weak, adUnitId, onLoaded = std::move(onLoaded)](
            const std::optional<AdError>& error) -> std::shared_ptr<IFullScreenAd> {
            std::shared_ptr<Implementation> ad;
            // On an error no ad is made, and both the callback and the return value get a null
            // pointer.
            if (!error) {
                ad = std::make_shared<Implementation>(weak, adUnitId);
                // The same object goes in twice, as the ad and as its control side. This comes
                // before the callback, so code run from the callback can already find the ad
                // through Ads() or fire its events.
                raw->AddAd(ad, ad);
            }
            if (onLoaded) onLoaded(ad, error);
            return ad;
        });
}

}  // namespace

// The state is shared so that ads and banner views can watch it weakly: one that outlives the SDK
// finds the state gone and skips recording instead of using freed memory.
ControlledAdsSdk::ControlledAdsSdk() : state_(std::make_shared<ControlledSdkState>()) {}

ControlledAdsSdk::~ControlledAdsSdk() = default;

std::vector<ControlledAdsSdk::Call> ControlledAdsSdk::Calls() const { return state_->Calls(); }

std::vector<std::string> ControlledAdsSdk::CallTexts() const {
    std::vector<std::string> texts;
    for (const auto& call : state_->Calls()) texts.push_back(call.text);
    return texts;
}

std::vector<AdRequestRecord> ControlledAdsSdk::Requests() const { return state_->Requests(); }

std::size_t ControlledAdsSdk::PendingInitializations() const {
    return state_->PendingInitializations();
}

void ControlledAdsSdk::CompleteInitialization(const InitializationStatus& status) {
    state_->CompleteInitialization(status);
}

std::vector<ControlledAdsSdk::PendingLoad> ControlledAdsSdk::PendingLoads() const {
    return state_->PendingLoads();
}

bool ControlledAdsSdk::WaitForPendingLoads(std::size_t count,
                                           std::chrono::milliseconds timeout) const {
    return state_->WaitForPendingLoads(count, timeout);
}

AdLoadId ControlledAdsSdk::NextPendingLoad(const std::string& adUnitId) const {
    return state_->NextPendingLoad(adUnitId);
}

// No error means success. The returned ad is the one the load callback was given, so a test can go
// on to fire its events.
std::shared_ptr<IFullScreenAd> ControlledAdsSdk::CompleteLoad(AdLoadId id) {
    return state_->Finish(id, std::nullopt);
}

// Same path as CompleteLoad but with an error. The finisher makes no ad then, so there is nothing
// to return.
void ControlledAdsSdk::FailLoad(AdLoadId id, const AdError& error) { state_->Finish(id, error); }

// Picks the load without naming an ad unit. With several units loading, use
// NextPendingLoad(adUnitId) and CompleteLoad to choose one.
std::shared_ptr<IFullScreenAd> ControlledAdsSdk::CompleteNextLoad() {
    return CompleteLoad(NextPendingLoad());
}

void ControlledAdsSdk::FailNextLoad(const AdError& error) { FailLoad(NextPendingLoad(), error); }

void ControlledAdsSdk::FailLoadsSynchronously(const AdError& error, int count) {
    state_->FailSynchronously(error, count);
}

// Sets the count to zero. The error is there only because the call needs one.
void ControlledAdsSdk::StopFailingSynchronously() {
    state_->FailSynchronously(AdError(AdErrorCode::Internal, ""), 0);
}

std::vector<std::shared_ptr<IFullScreenAd>> ControlledAdsSdk::Ads() const {
    return state_->Ads();
}

// The caller holds the plain ad interface, which has no test controls, so the state maps the ad
// back to its control side. The setter and the Fire methods below take the same route.
ControlledAdsSdk::AdState ControlledAdsSdk::StateOf(const IFullScreenAd& ad) const {
    return state_->ControlOf(ad)->State();
}

void ControlledAdsSdk::SetCanShow(const IFullScreenAd& ad, bool canShow) {
    state_->ControlOf(ad)->SetCanShow(canShow);
}

// The result tells whether the event was let through; a destroyed ad gives false.
bool ControlledAdsSdk::FireClosed(const IFullScreenAd& ad) {
    return state_->ControlOf(ad)->FireClosed();
}

bool ControlledAdsSdk::FireFailedToShow(const IFullScreenAd& ad, const AdError& error) {
    return state_->ControlOf(ad)->FireFailedToShow(error);
}

bool ControlledAdsSdk::FireReward(const IFullScreenAd& ad, const Reward& reward) {
    return state_->ControlOf(ad)->FireReward(reward);
}

std::vector<std::shared_ptr<IBannerView>> ControlledAdsSdk::BannerViews() const {
    return state_->Banners();
}

ControlledAdsSdk::BannerState ControlledAdsSdk::StateOf(const IBannerView& banner) const {
    return state_->BannerOf(banner)->State();
}

void ControlledAdsSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
    state_->Record("SetRequestConfiguration");
    state_->SetConfiguration(configuration);
}

RequestConfiguration ControlledAdsSdk::GetRequestConfiguration() const {
    return state_->Configuration();
}

// Only stores the callback; it waits in the state for the test to call CompleteInitialization.
void ControlledAdsSdk::Initialize(InitializationCallback onComplete) {
    state_->Record("Initialize");
    state_->AddInitialization(std::move(onComplete));
}

std::shared_ptr<IBannerView> ControlledAdsSdk::CreateBannerView(const std::string& adUnitId,
                                                                AdSize size,
                                                                AdPosition position) {
    // Checked before anything is recorded, so a refused call leaves neither a call text nor a
    // banner behind. A cast 7, for example, throws, as Center is 6.
    if (!IsValid(position)) {
        throw std::out_of_range("ControlledAdsSdk::CreateBannerView('" + adUnitId + "'): " +
                                std::to_string(static_cast<int>(position)) +
                                " is not a banner position");
    }
    // For a standard banner at the bottom the text ends in "320x50 Bottom".
    state_->Record("CreateBannerView " + adUnitId + " " + std::to_string(size.width) + "x" +
                   std::to_string(size.height) + " " + std::string(ToString(position)));
    // Must be made as a shared_ptr, because the view's Load calls shared_from_this().
    auto banner = std::make_shared<ControlledBannerView>(state_, adUnitId, size, position);
    state_->AddBanner(banner);
    return banner;
}

AdLoadId ControlledAdsSdk::LoadInterstitial(const std::string& adUnitId,
                                            const AdRequest& request,
                                            AdLoadCallback<IInterstitialAd> onLoaded) {
    return LoadFullScreen<IInterstitialAd, ControlledInterstitialAd>(
        state_, AdKind::Interstitial, adUnitId, request, std::move(onLoaded));
}

AdLoadId ControlledAdsSdk::LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                                        AdLoadCallback<IRewardedAd> onLoaded) {
    return LoadFullScreen<IRewardedAd, ControlledRewardedAd>(state_, AdKind::Rewarded, adUnitId,
                                                             request, std::move(onLoaded));
}

AdLoadId ControlledAdsSdk::LoadRewardedInterstitial(
    const std::string& adUnitId, const AdRequest& request,
    AdLoadCallback<IRewardedInterstitialAd> onLoaded) {
    return LoadFullScreen<IRewardedInterstitialAd, ControlledRewardedInterstitialAd>(
        state_, AdKind::RewardedInterstitial, adUnitId, request, std::move(onLoaded));
}

// Recorded whether or not the id still belongs to a pending load.
void ControlledAdsSdk::CancelLoad(AdLoadId id) {
    state_->Record("CancelLoad " + std::to_string(id));
    state_->Cancel(id);
}

}  // namespace game::ads::sdk
