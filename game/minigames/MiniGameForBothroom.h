#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/MiniGame.h"
#include "game/minigames/Dragonfly.h"

namespace engine {
class Input;
}  // namespace engine

namespace game {

// The tongue-catch game: dragonflies cross the screen, every tap shoots the frog's tongue
// straight up towards _endPoint, and a dragonfly touched by the tip is carried back to the
// frog and eaten. The counter shows how many are left; the last catch wins the game.
//
// The scene keeps the game's object inactive until the level starts the game (the object is
// one of _activateOjects). The tongue tip carries a TriggerTongue and a collider with a body;
// each dragonfly a trigger collider.
class MiniGameForBothroom : public MiniGame {
public:
    // ---- Frog ----
    engine::Ref<engine::Animator> _frog;  // bool "Tongue" while the tongue is out
    float _speed = 2;                     // extension per second (1 = fully out)
    float _speedReturn = 1.5f;
    engine::Ref<engine::RectTransform> _endTongue;  // the tip
    engine::Ref<engine::RectTransform> _tongue;     // the body, stretched up to the tip
    engine::Ref<engine::RectTransform> _endPoint;   // the tip's height at full extension
    // ---- Dragonflies ----
    std::vector<engine::Ref<Dragonfly>> _dragonflies;  // the pool: as many as must be caught
    float _speedDragonfly = 4;                         // world units per second
    // Where dragonflies enter; |x| of the first one bounds the band counted as in view.
    std::vector<engine::Ref<engine::Transform>> _spawnPoints;
    engine::Ref<engine::Text> _countText;

    // ---- runtime ----
    bool _frogAttacking = false;
    std::int32_t _count = 0;
    engine::Ref<engine::Transform> _caughtTransform;
    float dif = 0;  // world height from the tip at the start to _endPoint

    void StartMiniGame() override;
    void Complete();
    void Caught(engine::Transform* caught);
    bool started() const { return started_; }
    bool isComplete() const { return _isComplete; }

    void Update() override;
    // What in the content would keep the game from being played, as (field, problem) pairs.
    std::vector<std::pair<std::string, std::string>> ContentProblems() const;

    static void Describe(engine::TypeBuilder<MiniGameForBothroom>& t);

private:
    engine::Routine Spawning();
    engine::Routine Attack();
    void SpawnDragonFly(engine::Vec3 position);
    void PlaceTongue(float v, float y0);
    void CarryCaught();

    // Taps count only once the level has started the game.
    bool started_ = false;
    // The world's input, looked up on the first update instead of at every one.
    engine::Input* input_ = nullptr;
};

}  // namespace game
