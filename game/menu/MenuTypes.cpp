/*
 * Gathers the registration of the menu scene's types behind one function: localization first, then
 * the link types as a group, then the remaining components one at a time.
 */
#include "game/menu/MenuTypes.h"

#include "engine/core/Reflection.h"
#include "game/app/SliderRegulator.h"
#include "game/localization/LocalizationTypes.h"
#include "game/menu/CheckComplete.h"
#include "game/menu/LanguageButton.h"
#include "game/menu/LanguagePanelController.h"
#include "game/menu/Menu.h"
#include "game/menu/MenuLinkTypes.h"
#include "game/menu/PanelScript.h"
#include "game/menu/ResolutionCheck.h"
#include "game/menu/SettingsManager.h"
#include "game/menu/StartSceneButton.h"
#include "game/menu/SwitchLanguage.h"

namespace game {

void RegisterMenuTypes() {
    // RegisterMenuLinkTypes makes this same call again, so RegisterLocalizationTypes has to stand
    // being run more than once.
    RegisterLocalizationTypes();
    RegisterMenuLinkTypes();
    engine::TypeOf<Menu>();
    engine::TypeOf<StartSceneButton>();
    engine::TypeOf<CheckComplete>();
    engine::TypeOf<LanguagePanelController>();
    engine::TypeOf<LanguageButton>();
    engine::TypeOf<SwitchLanguage>();
    engine::TypeOf<SettingsManager>();
    engine::TypeOf<SliderRegulator>();
    engine::TypeOf<PanelScript>();
    engine::TypeOf<ResolutionCheck>();
}

}  // namespace game
