/*
 * Shows interstitial ads one after another. A loaded ad is held, and its close and failure events
 * are tied to the generation it got. Whichever event comes first ends the show through EndShow and
 * calls Showed, which loads the next ad and passes on the caller's callback.
 */
#include "game/ads/AdmobInterstitialItem.h"

#include <utility>

namespace game {

using namespace ads::sdk;

AdmobInterstitialItem::AdmobInterstitialItem(std::string id,
                                             engine::Ref<MainThreadDispatcher> mainThread,
                                             int priority)
    : AdmobFullScreenItem(std::move(id), std::move(mainThread), priority,
                          [this](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
                              HandleInterstitialLoad(std::move(ad), std::move(error));
                          }) {
    Load();
}

void AdmobInterstitialItem::HandleInterstitialLoad(std::shared_ptr<Ad> ad,
                                                   std::optional<AdError> error) {
    if (!LoadSucceeded(ad, error)) return;
    // Taken before the move below leaves `ad` null; from then on the unit's own pointer keeps the
    // object alive.
    Ad& held = *ad;
    const std::uint64_t generation = Hold(std::move(ad), true);
    SubscribeHeld(generation, held.FullScreenContentClosed(),
                  [this, generation] { OnAdFullScreenContentClosed(generation); });
    SubscribeHeld(generation, held.FullScreenContentFailed(),
                  [this, generation](const AdError& failure) {
                      OnAdFullScreenContentFailed(generation, failure);
                  });
}

void AdmobInterstitialItem::OnShow() {
    auto ad = Held();
    // Without a ready ad nothing is shown and no load is started.
    if (ad && ad->CanShow()) ad->Show();
}

void AdmobInterstitialItem::OnAdFullScreenContentClosed(std::uint64_t generation) {
    // A second event of the same show, or one of a replaced ad, stops here, so one show starts one
    // load.
    if (EndShow(generation)) Showed();
}

void AdmobInterstitialItem::OnAdFullScreenContentFailed(std::uint64_t generation, const AdError&) {
    if (EndShow(generation)) Showed();
}

}  // namespace game
