#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/level/Level.h"

namespace game {

// The base of the games that end some levels. The level starts it (through StartMiniGame)
// once every item is found; the game, once won, calls CompleteLevel(true) on _level.
class MiniGame : public engine::Component {
public:
    // Hides _hideObjects, then shows _activateOjects, each in order. Overrides call it first.
    virtual void StartMiniGame();

    static void Describe(engine::TypeBuilder<MiniGame>& t);

protected:
    // Subclasses describe the shared fields with this, then their own:
    //     static void Describe(TypeBuilder<Frog>& t) { t.Name("Frog"); DescribeMiniGame(t); ... }
    template <class T>
    static void DescribeMiniGame(engine::TypeBuilder<T>& t);

    engine::Ref<Level> _level;
    // Shown on completion by the games that use it.
    std::vector<engine::Ref<engine::GameObject>> _activateOjectsAfterComplete;
    // Set once the game is won; never cleared.
    bool _isComplete = false;

    // Logs each (field, problem) and that the game cannot be played; true if there was any.
    // The caller then completes the level: a child must never be left in front of a game
    // that cannot be won.
    bool ReportUnplayable(const std::vector<std::pair<std::string, std::string>>& problems) const;

private:
    std::vector<engine::Ref<engine::GameObject>> _hideObjects;
    std::vector<engine::Ref<engine::GameObject>> _activateOjects;
};

template <class T>
void MiniGame::DescribeMiniGame(engine::TypeBuilder<T>& t) {
    t.Field("_level", &MiniGame::_level);
    t.Field("_hideObjects", &MiniGame::_hideObjects);
    t.Field("_activateOjects", &MiniGame::_activateOjects);
    t.Field("_activateOjectsAfterComplete", &MiniGame::_activateOjectsAfterComplete);
    t.Operation("StartMiniGame", &MiniGame::StartMiniGame);
}

}  // namespace game
