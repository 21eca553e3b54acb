#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Shape2D.h"

namespace engine {

class PhysicsSystem;
class Rigidbody2D;

// The base of 2D colliders. A collider takes part in contacts while it is enabled and its
// object active. Trigger contacts are found at the physics step between two colliders of
// which at least one is a trigger and at least one belongs to a body that can move; both
// sides then hear OnTriggerEnter2D once per contact (see PhysicsSystem).
class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;  // in the object's own space

    ~Collider2D() override;

    // The body this collider belongs to: the nearest one on its object or its ancestors.
    Rigidbody2D* attachedRigidbody() const {
        // Which objects are its ancestors and which components they carry decide it.
        return bodyEpoch_ == Transform::hierarchyEpoch() ? body_ : FindBody();
    }
    // Where the collider is in the world now, from its object's transform.
    Shape2D WorldShape() const { return ShapeIn(transform()->LocalToWorld()); }
    // The same, worked out again only when its object's world map or the collider's own
    // fields changed since the last call (the physics step asks every collider every step,
    // and most never move).
    const Shape2D& CurrentShape() const;
    bool OverlapPoint(Vec2 worldPoint) const { return WorldShape().Contains(worldPoint); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape under the map from the object's space to the world.
    virtual Shape2D ShapeIn(const Affine2D& toWorld) const = 0;
    // The subclass's own fields the shape is worked out from (a box's size, a radius).
    virtual Vec2 ShapeParameters() const = 0;
    template <class T>
    static void DescribeCommon(TypeBuilder<T>& t) {
        t.Field("isTrigger", &Collider2D::isTrigger);
        t.Field("offset", &Collider2D::offset);
    }

private:
    friend class PhysicsSystem;
    Rigidbody2D* FindBody() const;
    PhysicsSystem* system_ = nullptr;
    std::int32_t slot_ = -1;
    struct ShapeKey {
        Affine2D toWorld;
        Vec2 offset, parameters;
    };
    mutable ShapeKey shapeKey_{};  // what shape_ was worked out from
    mutable bool shapeKept_ = false;
    mutable Shape2D shape_;
    // The body, as of the hierarchy epoch it was found in.
    mutable Rigidbody2D* body_ = nullptr;
    mutable std::uint64_t bodyEpoch_ = 0;
};

}  // namespace engine
