#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsSystem;

enum class RigidbodyType2D : std::int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };

template <>
struct EnumNames<RigidbodyType2D> {
    static std::string Name() { return "RigidbodyType2D"; }
    static std::vector<std::pair<std::string, int>> Values() {
        return {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}};
    }
};

// A 2D physics body. The game moves bodies itself and only asks for trigger contacts, so a
// body has no mass, forces or gravity: a dynamic body moves exactly like a kinematic one.
// A static body does not move and, like a collider without a body, reports no contact with
// other static colliders.
//
// Colliders on the body's object and on its descendants belong to it (until a nearer body
// claims them). The body's place is its object's transform: position and rotation read it,
// and a move asked for with MovePosition or MoveRotation is written to it at the next
// physics step, before contacts are found.
class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;

    // World position and rotation (degrees) as of now; a pending move is not yet in them.
    Vec2 position() const;
    float rotation() const;
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);
    bool hasPendingMove() const { return moveQueued_; }

    // Whether contacts with static colliders are reported: an enabled body that can move.
    bool isMoving() const;

    ~Rigidbody2D() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Rigidbody2D>& t);

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    std::int32_t slot_ = -1;
    bool AcceptMove(const char* what);
    void ApplyMove();

    Vec2 targetPosition_;
    float targetRotation_ = 0;
    bool movePosition_ = false;
    bool moveRotation_ = false;
    bool moveQueued_ = false;
    bool warnedStatic_ = false;
};

}  // namespace engine
