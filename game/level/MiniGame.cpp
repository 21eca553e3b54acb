#include "game/level/MiniGame.h"

namespace game {

void MiniGame::StartMiniGame() {
    for (const auto& object : _hideObjects)
        if (auto* o = object.get()) o->SetActive(false);
    for (const auto& object : _activateOjects)
        if (auto* o = object.get()) o->SetActive(true);
}

void MiniGame::Describe(engine::TypeBuilder<MiniGame>& t) {
    t.Name("MiniGame");
    DescribeMiniGame(t);
}

}  // namespace game
