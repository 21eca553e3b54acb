/*
 * Places objects in the world by multiplying local maps up the parent chain, and keeps each result
 * until something it depends on changes. LocalToWorld first asks WorldMapKept, which walks the
 * chain, stamps transforms whose fields changed and compares the newest stamp and the hierarchy
 * epoch with those of the kept map. On a mismatch the map is worked out again and stored with
 * both. The setters turn world values into local fields.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"

namespace engine {

Affine2D Affine2D::operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b,  b * o.a + d * o.b,  a * o.c + c * o.d,
            b * o.c + d * o.d,  a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// A map with zero determinant has no inverse and gives the identity. Otherwise, scale 2 with tx 10
// gives scale 0.5 with tx -5, which takes 10 back to 0.
Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Scales first, then rotates, then translates: at 90 degrees with scale (2, 1), the point (1, 0)
// lands at about (0, 2) plus t.
Affine2D Affine2D::TRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(gameObject()->childCount()); }

Transform* Transform::GetChild(int index) const {
    return gameObject()->child(static_cast<std::size_t>(index))->transform();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject()->SetParent(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

Affine2D Transform::LocalMatrix() const {
    return Affine2D::TRS(localPosition.xy(), localEulerAngles.z, localScale.xy());
}

Affine2D Transform::WorkOutWorldMap(bool keep) const {
    const Transform* p = parent();
    return p ? p->CarryUp(LocalMatrix(), keep) : LocalMatrix();
}

// For a root A over B over C this gives A * (B * C). Float products depend on grouping, so another
// order could change the last bits.
Affine2D Transform::CarryUp(const Affine2D& below, bool keep) const {
    const Affine2D m = LocalMatrix() * below;
    const Transform* p = parent();
    return p ? p->CarryUp(m, keep) : m;
}

// Compares bits, not values, so 0 turning into -0 counts as a change.
bool Transform::RefreshLocalKey() const {
    if (PlainKeyDiffers() == 0) return false;
    KeepPlainKey();
    return true;
}

Transform::SteadyReads::SteadyReads() : outer_(steadyPass_) {
    // The added 1 keeps a pass number from being 0, which means no pass. A nested pass gets its
    // own number, so fields are compared afresh in it.
    steadyPass_ = steadyPasses_.fetch_add(1, std::memory_order_relaxed) + 1;
}

Transform::SteadyReads::~SteadyReads() { steadyPass_ = outer_; }

void Transform::Restamp(const Transform& t) {
    Kept& k = t.kept();
    // One counter serves all transforms, so a later change anywhere gets a larger stamp and stamps
    // can be compared along a chain.
    if (t.RefreshLocalKey()) k.stamp = stamps_.fetch_add(1, std::memory_order_relaxed) + 1;
    k.checkedIn = steadyPass_;
}

std::uint64_t Transform::NewestStampUp() const {
    const std::uint64_t pass = steadyPass_;
    std::uint64_t newest = 0;
    for (const Transform* t = this; t; t = t->parent()) {
        Kept& k = t->kept();
        // Outside a pass every link is compared on each call. The walk does not stop at the first
        // change, since NewestStampKept later relies on all the stamps.
        if (pass == 0 || k.checkedIn != pass) Restamp(*t);
        newest = k.stamp > newest ? k.stamp : newest;
    }
    return newest;
}

std::uint64_t Transform::NewestStampKept() const {
    std::uint64_t newest = 0;
    for (const Transform* t = this; t; t = t->parent()) {
        const std::uint64_t stamp = t->kept().stamp;
        newest = stamp > newest ? stamp : newest;
    }
    return newest;
}

bool Transform::WorldMapKept() const {
    // Stamps only grow, so any transform up the chain whose bits differ from what the map
    // was worked out from now holds a stamp newer than the map's.
    const std::uint64_t newest = NewestStampUp();
    // The epoch is needed too: if this transform holds stamp 9 and moves from a parent with stamp
    // 4 to one with 3, the newest stays 9.
    return kept().worldEpoch == hierarchyEpoch() && newest == kept().worldStamp;
}

Affine2D Transform::LocalToWorld() const {
    if (WorldMapKept()) return kept().world;
    // Read before the work, so a hierarchy change during it leaves the map marked with the older
    // epoch and the next call works it out again.
    const std::uint64_t epoch = hierarchyEpoch();
    const Affine2D world = WorkOutWorldMap(true);
    // Stamped as working it out left the fields (rect transforms bring their two positions
    // in step, and restamp what that changed), so that the next call finds them unchanged.
    Kept& k = kept();
    k.world = world;
    k.worldStamp = NewestStampKept();
    k.worldEpoch = epoch;
    return world;
}

Vec3 Transform::position() const {
    Affine2D m = LocalToWorld();
    return {m.tx, m.ty, localPosition.z};
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    // Takes the world point into the parent's space: under a parent at x 10 with scale 2, world x
    // 16 becomes local 3.
    Vec2 local = p ? p->LocalToWorld().Inverse().Apply(world.xy()) : world.xy();
    // Undo what LocalMatrix adds on top of localPosition (a rect transform's anchoring).
    Affine2D current = LocalMatrix();
    Vec2 offset{current.tx - localPosition.x, current.ty - localPosition.y};
    localPosition = Vec3(local.x - offset.x, local.y - offset.y, world.z);
    // Without this, a steady pass that had already compared this transform would go on serving the
    // old map, here and for its children.
    TakeNoteOfWrites();
}

// A plain sum of z angles, not wrapped: 350 under 20 gives 370.
float Transform::rotationZ() const {
    float r = localEulerAngles.z;
    for (Transform* p = parent(); p; p = p->parent()) r += p->localEulerAngles.z;
    return r;
}

void Transform::SetRotationZ(float worldDegrees) {
    Transform* p = parent();
    localEulerAngles.z = worldDegrees - (p ? p->rotationZ() : 0.0f);
    TakeNoteOfWrites();
}

// Multiplies scales axis by axis and leaves rotations out of account.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (Transform* p = parent(); p; p = p->parent())
        s = Vec3(s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z);
    return s;
}

// The kept map and stamps are not listed, as they are worked out from these fields.
void Transform::Describe(TypeBuilder<Transform>& t) {
    t.Name("Transform");
    t.Field("localPosition", &Transform::localPosition);
    t.Field("localEulerAngles", &Transform::localEulerAngles);
    t.Field("localScale", &Transform::localScale);
}

}  // namespace engine
