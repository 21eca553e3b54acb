#pragma once

#include <string>
#include <string_view>

#include "engine/core/Reflection.h"

namespace game {

// The web links the parents' pieces of the menu open, kept in one settings file
// (settings/Links.json) so that they are changed in one place.
struct LinkSettings {
    std::string privacyPolicy;
    // This game's page in each store, for the rate prompt.
    std::string rateAndroid;
    std::string rateIos;
    // The maker's pages with its other games.
    std::string moreGamesAndroid;
    std::string moreGamesIos;

    // The rating page of the store of the platform the game runs on: the App Store page on
    // Apple systems, the Android store page everywhere else.
    const std::string& RatePageForPlatform() const;
    static bool OnApplePlatform();

    // Opens a link in the system browser. An empty link (missing, or refused when the file
    // was loaded) is not opened: `who` ("MoreGames.More") names the caller in the error.
    static bool Open(const std::string& url, std::string_view who);

    // Lets content refer to settings/Links.json from an Asset<LinkSettings> field.
    static void RegisterAssetType();

    static void Describe(engine::TypeBuilder<LinkSettings>& t);
};

}  // namespace game
