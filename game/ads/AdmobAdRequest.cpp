/*
 * Builds an ad request that carries the non-personalised flag as an extra.
 */
#include "game/ads/AdmobAdRequest.h"

namespace game {

ads::sdk::AdRequest AdmobAdRequest::Build() {
    return ads::sdk::AdRequest::Builder()
        .AddExtra(kNonPersonalisedKey, kNonPersonalisedValue)
        .Build();
}

}  // namespace game
