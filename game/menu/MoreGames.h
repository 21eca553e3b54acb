#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "game/menu/LinkSettings.h"

namespace game {

// Opens the maker's pages with its other games, for the menu's buttons (each behind a
// parental gate in content).
class MoreGames : public engine::Component {
public:
    engine::Asset<LinkSettings> links;

    // The maker's page in the Android store.
    void More();
    // The maker's page in the App Store.
    void OpenUrlForIos();

    static void Describe(engine::TypeBuilder<MoreGames>& t);
};

}  // namespace game
