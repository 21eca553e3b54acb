#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
    if (system_ && slot_ >= 0) system_->Remove(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return gameObject()->GetComponentInParent<Rigidbody2D>();
}

void Collider2D::OnEnable() { PhysicsSystem::For(gameObject()->world()).Add(*this); }

void Collider2D::OnDisable() {
    if (system_) system_->Remove(*this);
}

}  // namespace engine
