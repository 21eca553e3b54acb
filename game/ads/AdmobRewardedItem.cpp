/*
 * Shows rewarded ads, keeping each one held until the next replaces it. OnShow gives the ad a
 * reward handler, and an earned reward leads to Showed, which starts the next load.
 */
#include "game/ads/AdmobRewardedItem.h"

#include <utility>

namespace game {

using namespace ads::sdk;

AdmobRewardedItem::AdmobRewardedItem(std::string id, engine::Ref<MainThreadDispatcher> mainThread,
                                     int priority)
    : AdmobFullScreenItem(std::move(id), std::move(mainThread), priority,
                          [this](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
                              HandleRewardLoaded(std::move(ad), std::move(error));
                          }) {
    Load();
}

void AdmobRewardedItem::HandleRewardLoaded(std::shared_ptr<Ad> ad, std::optional<AdError> error) {
    if (LoadSucceeded(ad, error)) Hold(std::move(ad), true);
}

void AdmobRewardedItem::OnShow() {
    // The local pointer keeps the ad alive through the call even if a load replaces the held one.
    auto ad = Held();
    if (!ad || !ad->CanShow()) return;
    ad->Show(Guarded([this](const Reward& reward) { HandleUserEarnedReward(reward); }));
}

void AdmobRewardedItem::HandleUserEarnedReward(const Reward&) {
    Showed();
}

}  // namespace game
