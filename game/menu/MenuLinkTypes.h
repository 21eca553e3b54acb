#pragma once

namespace game {

// Makes the parents' pieces of the menu (privacy notice, rate prompt, store links, parental
// gate) known to content by name, and the link settings loadable as an asset.
void RegisterMenuLinkTypes();

}  // namespace game
