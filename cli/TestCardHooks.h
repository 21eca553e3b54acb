#pragma once

#ifdef SF_HAVE_SDL
#include "game/ads/sdk/SimulatedAdsSdk.h"
#include "game/localization/Localization.h"
#include "sdl/TestCard.h"

namespace cli {

// What the front end draws while the simulated SDK shows an advertisement, and how a tap
// closes it.
inline sdlfront::TestCardHooks TestCardHooksFor(game::ads::sdk::SimulatedAdsSdk& sdk) {
    sdlfront::TestCardHooks hooks;
    hooks.current = [&sdk]() -> std::optional<sdlfront::TestCard> {
        auto card = sdk.CurrentCard();
        if (!card) return std::nullopt;
        sdlfront::TestCard shown;
        // The card's words in the child's language (the SDK's own are English).
        shown.label = game::Localization::Get("ads.testCard");
        shown.closeHint = game::Localization::Get("ads.closeHint");
        return shown;
    };
    hooks.close = [&sdk] { sdk.CloseCard(); };
    return hooks;
}

}  // namespace cli
#endif
