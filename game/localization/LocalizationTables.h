#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "game/localization/StringTable.h"

namespace game {

// The resource "Localization": the string table of every language.
class LocalizationTables : public engine::Component {
public:
    std::vector<engine::Asset<StringTable>> tables;

    static void Describe(engine::TypeBuilder<LocalizationTables>& t);
};

}  // namespace game
