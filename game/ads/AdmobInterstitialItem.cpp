#include "game/ads/AdmobInterstitialItem.h"

#include <utility>

#include "game/ads/AdmobAdRequest.h"
#include "game/ads/AdsSdkProvider.h"

namespace game {

using namespace ads::sdk;

AdmobInterstitialItem::AdmobInterstitialItem(std::string id,
                                             engine::Ref<MainThreadDispatcher> mainThread,
                                             int priority)
    : AdvertisingItem(std::move(mainThread), priority),
      _adUnitId(std::move(id)),
      _sdk(AdsSdkProvider::Sdk()),
      _guard(std::make_shared<ads::sdk::CallbackGate>()),
      _retry(_guard, AdsSdkProvider::Retries()) {
    Load();
}

AdmobInterstitialItem::~AdmobInterstitialItem() {
    _guard->Close();
    std::shared_ptr<Ad> held;
    AdLoadId loadId;
    {
        std::lock_guard lock(_mutex);
        held = std::move(_interstitial);
        loadId = _loadId;
    }
    if (loadId) _sdk->CancelLoad(loadId);
    if (held) held->Destroy();
}

void AdmobInterstitialItem::Load() {
    const AdLoadId id = _sdk->LoadInterstitial(
        _adUnitId, AdmobAdRequest::Build(),
        [guard = _guard, this](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
            guard->Run([&] { HandleInterstitialLoad(std::move(ad), std::move(error)); });
        });
    std::lock_guard lock(_mutex);
    _loadId = id;  // may have finished already; cancelling a finished load does nothing
}

void AdmobInterstitialItem::HandleInterstitialLoad(std::shared_ptr<Ad> ad,
                                                   std::optional<AdError> error) {
    if (!ad || error) {
        _retry.AfterFailure([this] { Load(); });
        return;
    }
    _retry.AfterSuccess();
    std::shared_ptr<Ad> previous;
    {
        std::lock_guard lock(_mutex);
        const std::uint64_t generation = ++_generation;
        _closedToken = ad->FullScreenContentClosed().Subscribe([guard = _guard, this, generation] {
            guard->Run([&] { OnAdFullScreenContentClosed(generation); });
        });
        _failedToken = ad->FullScreenContentFailed().Subscribe(
            [guard = _guard, this, generation](const AdError& failure) {
                guard->Run([&] { OnAdFullScreenContentFailed(generation, failure); });
            });
        _showEnded = false;
        previous = std::exchange(_interstitial, std::move(ad));
    }
    if (previous) previous->Destroy();  // outside the lock: Destroy waits for its events
}

bool AdmobInterstitialItem::IsAvailable() {
    auto ad = Held();
    return ad && ad->CanShow();
}

void AdmobInterstitialItem::OnShow() {
    auto ad = Held();
    if (ad && ad->CanShow()) ad->Show();
}

bool AdmobInterstitialItem::EndShow(std::uint64_t generation) {
    std::lock_guard lock(_mutex);
    if (generation != _generation || _showEnded || !_interstitial) return false;
    _showEnded = true;
    _interstitial->FullScreenContentClosed().Unsubscribe(_closedToken);
    _interstitial->FullScreenContentFailed().Unsubscribe(_failedToken);
    return true;
}

void AdmobInterstitialItem::OnAdFullScreenContentClosed(std::uint64_t generation) {
    if (EndShow(generation)) Showed();
}

void AdmobInterstitialItem::OnAdFullScreenContentFailed(std::uint64_t generation, const AdError&) {
    if (EndShow(generation)) Showed();
}

std::shared_ptr<AdmobInterstitialItem::Ad> AdmobInterstitialItem::Held() const {
    std::lock_guard lock(_mutex);
    return _interstitial;
}

}  // namespace game
