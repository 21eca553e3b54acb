/*
 * Describes the component and its list of string tables to the engine's reflection.
 */
#include "game/localization/LocalizationTables.h"

namespace game {

void LocalizationTables::Describe(engine::TypeBuilder<LocalizationTables>& t) {
    t.Name("LocalizationTables");
    t.Field("tables", &LocalizationTables::tables);
}

}  // namespace game
