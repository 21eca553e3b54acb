#include "game/level/MoveScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/RectTransform.h"
#include "game/level/Level.h"

namespace game {

engine::PerRunRef<Level> MoveScript::MainLevel;

void MoveScript::Start() {
    rb = GetComponent<engine::Rigidbody2D>();
    if (!rb) engine::Log::Error(DebugName() + ": needs a Rigidbody2D to move");
    vx = engine::Random::RangeFloat(-1, 1);
    vy = engine::Random::RangeFloat(-1, 1);
    speed = engine::Random::RangeInt(minspeed, maxspeed);
    dir = {vx, vy};
    MainLevel = engine::FindObjectOfType<Level>();
}

void MoveScript::FixedUpdate() {
    engine::Rigidbody2D* body = rb.get();
    if (!body) return;
    float dt = engine::Time::fixedDeltaTime();
    auto pace = static_cast<float>(speed);
    TurnAwayFromOthers(body->position());
    body->MovePosition(body->position() + dir * dt * pace);
    body->MoveRotation(body->rotation() + dt * pace);
}

float MoveScript::Reach(const engine::GameObject& object) {
    if (const auto* rect = engine::RectTransform::Of(&object)) {
        const auto corners = rect->GetWorldCorners();
        return std::max((corners[1] - corners[0]).Length(), (corners[3] - corners[0]).Length()) /
               2;
    }
    if (const auto* box = object.GetComponent<engine::BoxCollider2D>()) {
        const engine::Vec3 scale = object.transform()->lossyScale();
        return std::max(box->size.x * std::abs(scale.x), box->size.y * std::abs(scale.y)) / 2;
    }
    return 0;
}

void MoveScript::TurnAwayFromOthers(engine::Vec2 here) {
    const engine::GameObject* parent = gameObject()->parent();
    if (!parent) return;
    const float reach = Reach(*gameObject());
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        const engine::GameObject* other = parent->child(i);
        if (other == gameObject() || !other->activeInHierarchy() || other->isDestroying())
            continue;
        const auto* mover = other->GetComponent<MoveScript>();
        const engine::Rigidbody2D* body = mover ? mover->rb.get() : nullptr;
        if (!body) continue;
        const engine::Vec2 away = here - body->position();
        const float apart = away.x * away.x + away.y * away.y;
        const float touch = reach + Reach(*other);
        // On the very same spot there is no side to turn to; they part as they drift.
        if (apart >= touch * touch || apart == 0) continue;
        const float closing = dir.x * away.x + dir.y * away.y;
        if (closing >= 0) continue;  // already moving apart
        dir = dir - away * (2 * closing / apart);
        vx = dir.x;
        vy = dir.y;
    }
}

void MoveScript::OnTriggerEnter2D(engine::Collider2D& other) {
    const std::string& wall = other.gameObject()->name();
    if (wall == kRightWall || wall == kLeftWall) {
        vx = -vx;
    } else if (wall == kBottomWall || wall == kDownWall) {
        vy = -vy;
    }
    dir = {vx, vy};
}

void MoveScript::OnObjectClick() {
    // A second catch before the object is gone at the end of the frame must not count twice.
    if (gameObject()->isDestroying()) return;
    engine::Log::Info("Поймал");
    if (Level* level = MainLevel.get()) {
        level->OnFinalObjectClick();
        level->_FinalCount -= 1;
    } else {
        engine::Log::Error(DebugName() + ": caught, but there is no level to count it");
    }
    engine::Destroy(gameObject());
}

void MoveScript::Describe(engine::TypeBuilder<MoveScript>& t) {
    t.Name("MoveScript");
    t.Field("maxspeed", &MoveScript::maxspeed);
    t.Field("minspeed", &MoveScript::minspeed);
    t.Operation("OnObjectClick", &MoveScript::OnObjectClick);
}

}  // namespace game
