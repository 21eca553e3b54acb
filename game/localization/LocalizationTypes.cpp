/*
 * Registers the StringTable loader, then asks for the type descriptions of LocalizationTables and
 * LocalizedText, discarding the results because only the calls matter.
 */
#include "game/localization/LocalizationTypes.h"

#include "engine/core/Reflection.h"
#include "game/localization/LocalizationTables.h"
#include "game/localization/LocalizedText.h"
#include "game/localization/StringTable.h"

namespace game {

void RegisterLocalizationTypes() {
    StringTable::RegisterAssetType();
    engine::TypeOf<LocalizationTables>();
    engine::TypeOf<LocalizedText>();
}

}  // namespace game
