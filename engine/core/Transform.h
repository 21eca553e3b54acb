#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <cstddef>
#include <memory>
#include <type_traits>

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
//
// The world map is kept between calls. Its fields are public and written directly (by game
// code, animators and the loader), so nothing tells a transform it moved: instead each
// transform remembers the bits of the fields its local map reads and takes a new stamp from
// one ever-growing counter when they differ, and the kept map stands while no transform up
// the chain took a stamp newer than the map's and the hierarchy's shape (parents, components)
// did not change since.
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
    // The product of every LocalMatrix up the chain, bottom up; kept while nothing it is
    // worked out from changes.
    Affine2D LocalToWorld() const;
    // The same worked out afresh, whatever is kept.
    Affine2D WorkOutLocalToWorld() const { return WorkOutWorldMap(false); }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotationZ() const;  // world rotation in degrees
    void SetRotationZ(float worldDegrees);
    Vec3 lossyScale() const;

    // Moves on whenever an object anywhere gains or loses a parent or a component. What only
    // the hierarchy's shape decides (a canvas above, the body a collider belongs to) can be
    // kept while it stands still.
    static std::uint64_t hierarchyEpoch() { return epoch_.load(std::memory_order_relaxed); }
    static void NoteHierarchyChange() { epoch_.fetch_add(1, std::memory_order_relaxed); }

    // While one lives on this thread, each transform compares its fields with the bits seen
    // last only once: for a loop that reads many world maps and runs no code in between that
    // could write a transform's fields (a physics step's moves and contact search), other
    // than SetPosition and SetRotationZ, which take note of what they write. Working a map
    // out again in it still takes note of what that changed.
    class SteadyReads {
    public:
        SteadyReads();
        ~SteadyReads();
        SteadyReads(const SteadyReads&) = delete;
        SteadyReads& operator=(const SteadyReads&) = delete;

    private:
        std::uint64_t outer_;
    };

    static void Describe(TypeBuilder<Transform>& t);

protected:
    // Works out the world map; `keep` also keeps what a subclass serves from alongside it.
    virtual Affine2D WorkOutWorldMap(bool keep) const;
    // `below`, a map into this transform's space, carried on into the world: the same
    // products in the same order as LocalToWorld's, so the same bits. `keep` as for
    // WorkOutWorldMap.
    virtual Affine2D CarryUp(const Affine2D& below, bool keep) const;
    // Compares the fields this transform's local map reads, and whatever else decides what
    // working it out changes, with the bits seen last time and keeps the new bits; true when
    // they differed.
    virtual bool RefreshLocalKey() const;
    // Whether the kept world map (and what WorkOutWorldMap(true) kept with it) is still the
    // one working it out would give. Leaves every stamp up the chain up to date, which is
    // what lets WorkOutWorldMap(true) trust them.
    bool WorldMapKept() const;
    // The stamp `t` took when its fields last changed (0 if they never did).
    static std::uint64_t StampOf(const Transform& t) { return t.kept().stamp; }
    // For a walk of WorkOutWorldMap(true) that brought `t`'s fields in step: takes a new
    // stamp if that changed them.
    static void Restamp(const Transform& t);
    // Whether `t` is a rect transform, without a cast (walks up chains ask it of every link).
    static bool IsRect(const Transform& t) { return t.rect_; }
    // Set by the rect transform: fits in what the layout leaves free.
    bool rect_ = false;
    // The next read in steady reads compares this transform's fields again.
    void TakeNoteOfWrites() const {
        if (kept_) kept_->checkedIn = 0;
    }

    // Nonzero when the bits of `a` and `b` differ: eight bytes at a time, in registers (a
    // memcmp call or a loop of words costs several times more on keys this small).
    template <class T>
    static std::uint64_t Differ(const T& a, const T& b) {
        static_assert(sizeof(T) % sizeof(std::uint32_t) == 0 && std::is_trivially_copyable_v<T>);
        const auto* x = reinterpret_cast<const unsigned char*>(&a);
        const auto* y = reinterpret_cast<const unsigned char*>(&b);
        std::uint64_t differ = 0;
        std::size_t at = 0;
        for (; at + 8 <= sizeof(T); at += 8) {
            std::uint64_t u, v;
            std::memcpy(&u, x + at, 8);
            std::memcpy(&v, y + at, 8);
            differ |= u ^ v;
        }
        if constexpr (sizeof(T) % 8 != 0) {
            std::uint32_t u, v;
            std::memcpy(&u, x + at, 4);
            std::memcpy(&v, y + at, 4);
            differ |= u ^ v;
        }
        return differ;
    }
    // The plain transform's share of RefreshLocalKey, for subclasses that add to it.
    std::uint64_t PlainKeyDiffers() const {
        const LocalKey& key = kept().localKey;
        return Differ(key.position, localPosition) | Differ(key.eulerAngles, localEulerAngles) |
               Differ(key.scale, localScale);
    }
    void KeepPlainKey() const { kept().localKey = {localPosition, localEulerAngles, localScale}; }

private:
    // The newest stamp up the chain, comparing each transform's fields first (in steady
    // reads, once).
    std::uint64_t NewestStampUp() const;
    // The same as it stands, comparing nothing.
    std::uint64_t NewestStampKept() const;

    struct LocalKey {
        Vec3 position, eulerAngles, scale;
    };
    static inline std::atomic<std::uint64_t> epoch_{1};  // 0 marks "never worked out"
    static inline std::atomic<std::uint64_t> stamps_{0};
    static inline std::atomic<std::uint64_t> steadyPasses_{0};
    static inline thread_local std::uint64_t steadyPass_ = 0;  // 0: not in steady reads
    // What reading the world map keeps, made on the first read: a transform nobody asks for
    // its map (most of a big scene's) stays small, and the components of its object stay
    // close together in memory for the per-frame loops.
    struct Kept {
        LocalKey localKey{};
        std::uint64_t stamp = 0;
        std::uint64_t checkedIn = 0;  // the steady pass its fields were last compared in
        Affine2D world;
        std::uint64_t worldStamp = 0;
        std::uint64_t worldEpoch = 0;
    };
    Kept& kept() const {
        if (!kept_) kept_ = std::make_unique<Kept>();
        return *kept_;
    }
    mutable std::unique_ptr<Kept> kept_;
};

}  // namespace engine
