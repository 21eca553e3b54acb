#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Portability.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
    if (system_ && slot_ >= 0) system_->Remove(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return gameObject()->GetComponentInParent<Rigidbody2D>();
}

void Collider2D::AppendShapeInputs(std::vector<std::uint32_t>& out) const {
    out.push_back(compat::BitCast<std::uint32_t>(offset.x));
    out.push_back(compat::BitCast<std::uint32_t>(offset.y));
}

const Shape2D& Collider2D::CurrentShape() const {
    // Reused: one collider's inputs are a few dozen words, read every step.
    thread_local std::vector<std::uint32_t> now;
    now.clear();
    AppendShapeInputs(now);
    transform()->AppendWorldMapInputs(now);
    if (now == shapeInputs_ && !now.empty()) return shape_;
    shape_ = WorldShape();
    // As working it out left them (rect transforms bring their two positions in step), so
    // that the next call finds them equal when nothing changed since.
    shapeInputs_.clear();
    AppendShapeInputs(shapeInputs_);
    transform()->AppendWorldMapInputs(shapeInputs_);
    return shape_;
}

void Collider2D::OnEnable() { PhysicsSystem::For(gameObject()->world()).Add(*this); }

void Collider2D::OnDisable() {
    if (system_) system_->Remove(*this);
}

}  // namespace engine
