/*
 * Passes one of two store links from the link settings to LinkSettings::Open, with a label naming
 * the calling operation. Without link settings the address passed is an empty string.
 */
#include "game/menu/MoreGames.h"

#include <string>

namespace game {

void MoreGames::More() {
    LinkSettings::Open(links ? links->moreGamesAndroid : std::string(), "MoreGames.More");
}

void MoreGames::OpenUrlForIos() {
    LinkSettings::Open(links ? links->moreGamesIos : std::string(), "MoreGames.OpenUrlForIos");
}

void MoreGames::Describe(engine::TypeBuilder<MoreGames>& t) {
    t.Name("MoreGames");
    t.Field("links", &MoreGames::links);
    t.Operation("More", &MoreGames::More);
    t.Operation("OpenUrlForIos", &MoreGames::OpenUrlForIos);
}

}  // namespace game
