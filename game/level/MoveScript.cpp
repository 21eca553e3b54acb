#include "game/level/MoveScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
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
    body->MovePosition(body->position() + dir * dt * pace);
    body->MoveRotation(body->rotation() + dt * pace);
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
