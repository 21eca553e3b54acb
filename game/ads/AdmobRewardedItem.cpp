#include "game/ads/AdmobRewardedItem.h"

#include <utility>

#include "game/ads/AdmobAdRequest.h"
#include "game/ads/AdsSdkProvider.h"

namespace game {

using namespace ads::sdk;

AdmobRewardedItem::AdmobRewardedItem(std::string id, engine::Ref<MainThreadDispatcher> mainThread,
                                     int priority)
    : AdvertisingItem(std::move(mainThread), priority),
      _adUnitId(std::move(id)),
      _sdk(AdsSdkProvider::Sdk()),
      _guard(std::make_shared<ads::sdk::CallbackGate>()),
      _retry(_guard, AdsSdkProvider::Retries()) {
    Load();
}

AdmobRewardedItem::~AdmobRewardedItem() {
    _guard->Close();
    std::shared_ptr<Ad> held;
    AdLoadId loadId;
    {
        std::lock_guard lock(_mutex);
        held = std::move(_rewardedAd);
        loadId = _loadId;
    }
    if (loadId) _sdk->CancelLoad(loadId);
    if (held) held->Destroy();
}

void AdmobRewardedItem::Load() {
    const AdLoadId id = _sdk->LoadRewarded(
        _adUnitId, AdmobAdRequest::Build(),
        [guard = _guard, this](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
            guard->Run([&] { HandleRewardLoaded(std::move(ad), std::move(error)); });
        });
    std::lock_guard lock(_mutex);
    _loadId = id;
}

void AdmobRewardedItem::HandleRewardLoaded(std::shared_ptr<Ad> ad, std::optional<AdError> error) {
    if (!ad || error) {
        _retry.AfterFailure([this] { Load(); });
        return;
    }
    _retry.AfterSuccess();
    std::shared_ptr<Ad> previous;
    {
        std::lock_guard lock(_mutex);
        previous = std::exchange(_rewardedAd, std::move(ad));
    }
    if (previous) previous->Destroy();
}

bool AdmobRewardedItem::IsAvailable() {
    auto ad = Held();
    return ad && ad->CanShow();
}

void AdmobRewardedItem::OnShow() {
    auto ad = Held();
    if (!ad || !ad->CanShow()) return;
    ad->Show([guard = _guard, this](const Reward& reward) {
        guard->Run([&] { HandleUserEarnedReward(reward); });
    });
}

void AdmobRewardedItem::HandleUserEarnedReward(const Reward&) {
    Showed();
}

std::shared_ptr<AdmobRewardedItem::Ad> AdmobRewardedItem::Held() const {
    std::lock_guard lock(_mutex);
    return _rewardedAd;
}

}  // namespace game
