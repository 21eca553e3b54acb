/*
 * Holds requested moves until the physics step: MovePosition() and MoveRotation() store a target
 * and queue the body, then the step calls ApplyMove(), which writes the transform before contacts
 * are searched. Until then position() and rotation() still give the transform's present values.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    if (system_ && slot_ >= 0) system_->Remove(*this);
}

void Rigidbody2D::OnEnable() { PhysicsSystem::For(gameObject()->world()).Add(*this); }

void Rigidbody2D::OnDisable() {
    if (system_) system_->Remove(*this);
}

Vec2 Rigidbody2D::position() const { return transform()->position().xy(); }

float Rigidbody2D::rotation() const { return transform()->rotationZ(); }

bool Rigidbody2D::isMoving() const {
    return bodyType != RigidbodyType2D::Static && isActiveAndEnabled();
}

bool Rigidbody2D::AcceptMove(const char* what) {
    if (bodyType != RigidbodyType2D::Static) return true;
    // Warns once per body, so a call repeated every frame does not flood the log.
    if (!warnedStatic_) {
        warnedStatic_ = true;
        Log::Warning(std::string(what) + " on the static " + DebugName() + " has no effect");
    }
    return false;
}

void Rigidbody2D::MovePosition(Vec2 position) {
    if (!AcceptMove("MovePosition")) return;
    targetPosition_ = position;
    movePosition_ = true;
    // One queue entry serves both kinds of move, and a later target of the same kind replaces the
    // earlier one.
    if (!moveQueued_) {
        moveQueued_ = true;
        PhysicsSystem::For(gameObject()->world()).QueueMove(*this);
    }
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!AcceptMove("MoveRotation")) return;
    targetRotation_ = degrees;
    moveRotation_ = true;
    if (!moveQueued_) {
        moveQueued_ = true;
        PhysicsSystem::For(gameObject()->world()).QueueMove(*this);
    }
}

void Rigidbody2D::ApplyMove() {
    moveQueued_ = false;
    // A body that was disabled or deactivated since it asked for the move stays put.
    if (isActiveAndEnabled()) {
        Transform* t = transform();
        // The world z is the local one (the world map is 2D).
        if (movePosition_)
            t->SetPosition(Vec3(targetPosition_.x, targetPosition_.y, t->localPosition.z));
        if (moveRotation_) t->SetRotationZ(targetRotation_);
    }
    // Cleared even when the body is disabled, so a skipped move is dropped and not applied by some
    // later request.
    movePosition_ = moveRotation_ = false;
}

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& t) {
    t.Name("Rigidbody2D");
    t.Field("bodyType", &Rigidbody2D::bodyType);
}

}  // namespace engine
