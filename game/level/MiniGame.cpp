/*
 * Switches the scene's objects over to a mini game and logs the content problems that would make
 * one unplayable.
 */
#include "game/level/MiniGame.h"

#include "engine/core/Log.h"

namespace game {

void MiniGame::StartMiniGame() {
    for (const auto& object : _hideObjects)
        if (auto* o = object.get()) o->SetActive(false);
    // Showing comes after hiding, so an object in both lists ends up active.
    for (const auto& object : _activateOjects)
        if (auto* o = object.get()) o->SetActive(true);
}

// Only logs and answers; completing the level is left to the caller.
bool MiniGame::ReportUnplayable(
    const std::vector<std::pair<std::string, std::string>>& problems) const {
    if (problems.empty()) return false;
    for (const auto& [field, problem] : problems)
        engine::Log::Error(DebugName() + ": " + field + ": " + problem);
    engine::Log::Error(DebugName() + ": the game cannot be played; the level completes");
    return true;
}

void MiniGame::Describe(engine::TypeBuilder<MiniGame>& t) {
    t.Name("MiniGame");
    DescribeMiniGame(t);
}

}  // namespace game
