#include "game/ads/AdmobRewardedInterstitialItem.h"

#include <utility>

#include "game/ads/AdmobAdRequest.h"
#include "game/ads/AdsSdkProvider.h"

namespace game {

using namespace ads::sdk;

AdmobRewardedInterstitialItem::AdmobRewardedInterstitialItem(
    std::string id, engine::Ref<MainThreadDispatcher> mainThread, int priority)
    : AdvertisingItem(std::move(mainThread), priority),
      _id(std::move(id)),
      _sdk(AdsSdkProvider::Sdk()),
      _guard(std::make_shared<ads::sdk::CallbackGate>()),
      _retry(_guard, AdsSdkProvider::Retries()) {
    Load();
}

AdmobRewardedInterstitialItem::~AdmobRewardedInterstitialItem() {
    _guard->Close();
    AdLoadId loadId;
    {
        std::lock_guard lock(_mutex);
        loadId = _loadId;
    }
    if (loadId) _sdk->CancelLoad(loadId);
}

void AdmobRewardedInterstitialItem::Load() {
    const AdLoadId id = _sdk->LoadRewardedInterstitial(
        _id, AdmobAdRequest::Build(),
        [guard = _guard, this](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
            guard->Run([&] { AdLoadedCallback(std::move(ad), std::move(error)); });
        });
    std::lock_guard lock(_mutex);
    _loadId = id;
}

void AdmobRewardedInterstitialItem::AdLoadedCallback(std::shared_ptr<Ad> ad,
                                                     std::optional<AdError> error) {
    if (error || !ad) {
        _retry.AfterFailure([this] { Load(); });
        return;
    }
    _retry.AfterSuccess();
    std::lock_guard lock(_mutex);
    _rewardedInterstitialAd = std::move(ad);  // one held before is let go, not destroyed
}

bool AdmobRewardedInterstitialItem::IsAvailable() {
    std::lock_guard lock(_mutex);
    return _rewardedInterstitialAd != nullptr;
}

void AdmobRewardedInterstitialItem::OnShow() {
    std::shared_ptr<Ad> ad;
    {
        std::lock_guard lock(_mutex);
        if (!_rewardedInterstitialAd) return;
        ad = std::move(_rewardedInterstitialAd);
        _presented = ad;
    }
    // Subscribed before the show, so that a show failing at once is not missed.
    ad->FullScreenContentFailed().Subscribe([guard = _guard, this](const AdError& error) {
        guard->Run([&] { HandleAdFailedToPresent(error); });
    });
    ad->Show([guard = _guard, this](const Reward& reward) {
        guard->Run([&] { ShowedCallback(reward); });
    });
}

void AdmobRewardedInterstitialItem::ShowedCallback(const Reward&) {
    Showed();
}

void AdmobRewardedInterstitialItem::HandleAdFailedToPresent(const AdError&) {
    Load();
}

}  // namespace game
