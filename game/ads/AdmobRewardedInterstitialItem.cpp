/*
 * Shows rewarded interstitial ads, taking each out of the shared holder before its show. OnShow
 * moves the ad into _presented and subscribes to its failure directly, without the generations of
 * the base. An earned reward leads to Showed, and a failed show goes straight to Load.
 */
#include "game/ads/AdmobRewardedInterstitialItem.h"

#include <utility>

namespace game {

using namespace ads::sdk;

AdmobRewardedInterstitialItem::AdmobRewardedInterstitialItem(
    std::string id, engine::Ref<MainThreadDispatcher> mainThread, int priority)
    : AdmobFullScreenItem(std::move(id), std::move(mainThread), priority,
                          [this](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
                              AdLoadedCallback(std::move(ad), std::move(error));
                          }) {
    Load();
}

void AdmobRewardedInterstitialItem::AdLoadedCallback(std::shared_ptr<Ad> ad,
                                                     std::optional<AdError> error) {
    // An ad held before is let go, not destroyed.
    if (LoadSucceeded(ad, error)) Hold(std::move(ad), false);
}

void AdmobRewardedInterstitialItem::OnShow() {
    // Released before the show, so IsAvailable is false until another load brings an ad, and a
    // second OnShow in between does nothing.
    auto ad = Release();
    if (!ad) return;
    _presented = ad;
    // Subscribed before the show, so that a show failing at once is not missed.
    ad->FullScreenContentFailed().Subscribe(
        Guarded([this](const AdError& error) { HandleAdFailedToPresent(error); }));
    ad->Show(Guarded([this](const Reward& reward) { ShowedCallback(reward); }));
}

void AdmobRewardedInterstitialItem::ShowedCallback(const Reward&) {
    Showed();
}

void AdmobRewardedInterstitialItem::HandleAdFailedToPresent(const AdError&) {
    Load();
}

}  // namespace game
