/*
 * Enters a collider in its world's physics system while it is enabled, and keeps its body and
 * world shape between steps.
 */
#include "engine/physics/Collider2D.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
    // Remove() resets slot_ but leaves system_ set, so the slot tells whether it is still listed.
    if (system_ && slot_ >= 0) system_->Remove(*this);
}

Rigidbody2D* Collider2D::FindBody() const {
    // The epoch is noted even when no body is found, so the search is not repeated until the
    // hierarchy changes.
    bodyEpoch_ = Transform::hierarchyEpoch();
    body_ = gameObject()->GetComponentInParent<Rigidbody2D>();
    return body_;
}

const Shape2D& Collider2D::CurrentShape() const {
    const Affine2D toWorld = transform()->LocalToWorld();
    const ShapeKey now{toWorld, offset, ShapeParameters()};
    // Bit for bit: the shape is a function of these alone.
    if (shapeKept_ && std::memcmp(&now, &shapeKey_, sizeof now) == 0) return shape_;
    shape_ = ShapeIn(toWorld);
    shapeKey_ = now;
    shapeKept_ = true;
    return shape_;
}

void Collider2D::OnEnable() { PhysicsSystem::For(gameObject()->world()).Add(*this); }

void Collider2D::OnDisable() {
    if (system_) system_->Remove(*this);
}

}  // namespace engine
