#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2D operator*(const Affine2D& o) const;  // this after o
    Affine2D Inverse() const;
    static Affine2D TRS(Vec2 translation, float degrees, Vec2 scale);
};

// Position, rotation (degrees about z) and scale relative to the parent object. The game is
// 2D: z of positions is carried along but does not enter the world map.
class Transform : public Component {
public:
    Vec3 localPosition;
    Vec3 localEulerAngles;
    Vec3 localScale{1, 1, 1};

    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // The local map that places this object in its parent's space.
    virtual Affine2D LocalMatrix() const;
    virtual Affine2D LocalToWorld() const;
    // Appends, bit for bit, everything LocalToWorld is worked out from: each transform up
    // the chain and the state its local map reads. Equal inputs give the same map and the
    // same side effects, so a cache that compares them knows when to work it out again.
    void AppendWorldMapInputs(std::vector<std::uint32_t>& out) const;

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotationZ() const;  // world rotation in degrees
    void SetRotationZ(float worldDegrees);
    Vec3 lossyScale() const;

    static void Describe(TypeBuilder<Transform>& t);

protected:
    // `below`, a map into this transform's space, carried on into the world: the same
    // products in the same order as LocalToWorld's, so the same bits.
    virtual Affine2D CarryUp(const Affine2D& below) const;
    // The fields of this transform alone that its local map reads.
    virtual void AppendLocalMapInputs(std::vector<std::uint32_t>& out) const;
    // The bits of a few vectors' floats, in one go.
    template <class... V>
    static void AppendBits(std::vector<std::uint32_t>& out, const V&... v) {
        static_assert(((sizeof(V) % sizeof(float) == 0) && ...));
        std::size_t at = out.size();
        out.resize(at + ((sizeof(V) / sizeof(float)) + ...));
        ((std::memcpy(out.data() + at, &v, sizeof(V)), at += sizeof(V) / sizeof(float)), ...);
    }
};

}  // namespace engine
