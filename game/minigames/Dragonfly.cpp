/*
 * Moves one pooled insect along x and reports its catch. The game calls Init and Inactive to park
 * it, then Active to send it in; Update flies it until a touch of the tongue stops it and hands
 * its transform to the game, which carries it from there.
 */
#include "game/minigames/Dragonfly.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/minigames/MiniGameForBothroom.h"
#include "game/minigames/TriggerTongue.h"

namespace game {

void Dragonfly::Init() {
    _transform = transform();
    _gameObject = gameObject();
}

// The band is symmetric about world x = 0: with endPosX -6, an insect at 5.9 is in view and one at
// 6 or -6 is not.
bool Dragonfly::CheckView(float endPosX) const {
    const engine::Transform* t = _transform ? _transform.get() : transform();
    return std::fabs(t->position().x) < std::fabs(endPosX);
}

void Dragonfly::Active(engine::Vec3 position, float speed) {
    engine::Transform* t = _transform ? _transform.get() : transform();
    t->SetPosition(position);
    _speed = speed;
    gameObject()->SetActive(true);
    // The unflipped picture faces left, so a positive speed mirrors it on x.
    t->localScale = speed > 0 ? engine::Vec3{-1, 1, 1} : engine::Vec3{1, 1, 1};
}

void Dragonfly::Inactive() {
    _speed = 0;
    gameObject()->SetActive(false);
}

void Dragonfly::Update() {
    if (_speed == 0) return;
    engine::Transform* t = transform();
    engine::Vec3 p = t->position();
    p.x += _speed * engine::Time::deltaTime();
    t->SetPosition(p);
}

void Dragonfly::OnTriggerEnter2D(engine::Collider2D& other) {
    // Only the tongue tip catches: the game's other colliders (the other dragonflies among
    // them) share its tree, and touching one of them is no catch.
    engine::GameObject* touched = other.gameObject();
    if (!touched->GetComponentInParent<TriggerTongue>()) return;
    auto* game = touched->GetComponentInParent<MiniGameForBothroom>();
    if (!game) return;
    // The speed must drop to 0 before the tongue takes over, or Update would keep pushing the
    // insect away from the tip.
    _speed = 0;
    game->Caught(transform());
}

void Dragonfly::Describe(engine::TypeBuilder<Dragonfly>& t) {
    t.Name("Dragonfly");
    t.Field("_speed", &Dragonfly::_speed);
}

}  // namespace game
