#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/Census.h"
#include "cli/GameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {
class MiniGameForBothroom;
class PondMiniGame;
}  // namespace game

namespace cli {

// The automatic play-through's part in the mini games, through real taps as a child would:
// - the tongue catch: it taps when a dragonfly is where the tongue tip will be by the time the
//   tongue gets there;
// - the pond choir: it watches the notes light up while the conductor sings, then taps the
//   frogs in that order; when it has not heard the whole melody it taps the conductor to hear
//   it again.
class MiniGamePlayer {
public:
    // Taps a canvas point (and writes the transcript line); a point where a tap reaches the
    // object, if any.
    using TapFunction = std::function<void(engine::Vec2, const std::string&)>;
    using ReachFunction = std::function<std::optional<engine::Vec2>(engine::GameObject&)>;

    // The mini games are looked for through the player's scene index.
    MiniGamePlayer(GameHost& host, SceneIndex& index, TapFunction tap, ReachFunction reach);

    // Plays a mini game that is on in the current level. False when none is (not started,
    // or won): the level's own play goes on.
    bool Play(const std::string& scene);

private:
    bool PlayTongueCatch(game::MiniGameForBothroom& game, const std::string& scene);
    // Whether a tongue shot now would meet a dragonfly on the way.
    static bool DragonflyInReach(const game::MiniGameForBothroom& game,
                                 const engine::Transform& tip);
    bool PlayPondChoir(game::PondMiniGame& game, const std::string& scene);

    GameHost& host_;
    Census<game::MiniGameForBothroom> tongueGames_;
    Census<game::PondMiniGame> pondGames_;
    TapFunction tap_;
    ReachFunction reach_;
    // The pond choir: the frog of each note as heard in the last demonstration (-1: not heard).
    std::vector<int> heard_;
    bool listening_ = false;
    double quietSince_ = -1;  // since when neither the conductor sang nor a frog was tapped
};

}  // namespace cli
