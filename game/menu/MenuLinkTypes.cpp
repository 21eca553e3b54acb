/*
 * Registers the localization types, the link settings asset and five menu components in one call.
 * RegisterMenuTypes runs it as part of its own work, so a caller of that function gets these types
 * too.
 */
#include "game/menu/MenuLinkTypes.h"

#include "engine/core/Reflection.h"
#include "game/localization/LocalizationTypes.h"
#include "game/menu/LinkSettings.h"
#include "game/menu/MoreGames.h"
#include "game/menu/ParentalGate.h"
#include "game/menu/PrivacyPolicyPanel.h"
#include "game/menu/RateWindow.h"
#include "game/menu/ShowOnlyIos.h"

namespace game {

void RegisterMenuLinkTypes() {
    RegisterLocalizationTypes();  // the gate and the rate prompt show localized texts
    LinkSettings::RegisterAssetType();
    engine::TypeOf<PrivacyPolicyPanel>();
    engine::TypeOf<RateWindow>();
    engine::TypeOf<MoreGames>();
    engine::TypeOf<ShowOnlyIos>();
    engine::TypeOf<ParentalGate>();
}

}  // namespace game
