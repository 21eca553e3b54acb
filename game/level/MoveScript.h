#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/PerRunRef.h"

namespace game {

class Level;

// An end-of-level object: drifts and spins at a random speed, bounces off the walls around
// the play area and off the other end-of-level objects beside it (so none covers another),
// and is caught by a tap (its tap control is bound to OnObjectClick).
//
// Final: all of them run in one batch of each fixed step, and nothing moves between them
// (their moves wait for the physics step), so the first of a step reads the places of its
// crowd once for all.
class MoveScript final : public engine::Component {
public:
    // The walls, by their objects' names: side walls turn the horizontal direction, the
    // top and bottom ones the vertical.
    static constexpr const char* kRightWall = "CollRight";
    static constexpr const char* kLeftWall = "CollLeft";
    static constexpr const char* kBottomWall = "CollBottom";
    static constexpr const char* kDownWall = "CollDown";

    engine::Ref<engine::Rigidbody2D> rb;  // runtime
    std::int32_t maxspeed = 0;  // exclusive
    std::int32_t minspeed = 0;  // inclusive
    // Runtime: units per second along dir (and degrees per second of spin), the direction.
    std::int32_t speed = 0;
    engine::Vec2 dir;
    float vx = 0;
    float vy = 0;

    // The level whose count of uncaught objects a catch lowers.
    static engine::PerRunRef<Level> MainLevel;

    // The catch.
    void OnObjectClick();

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    static void Describe(engine::TypeBuilder<MoveScript>& t);

    // Half the longer side of the object's picture (of its collider, for an object without a
    // rect), in world units: as it spins, what it shows stays within that distance of its
    // centre. Two objects whose centres are further apart than their reaches never overlap.
    static float Reach(const engine::GameObject& object);

private:
    // Turns away from a wandering sibling it has come within reach of and is heading for:
    // its direction is mirrored on the line between the two centres, so the speed stays.
    // Returns its own place.
    engine::Vec2 TurnAwayFromOthers(const engine::Rigidbody2D& body);
};

}  // namespace game
