#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// Translation, then rotation z, x, y in that order (the order of the editor's Euler angles),
// then scale, seen through an orthographic camera looking down z: the part of the 3D map that
// reaches the plane z = 0.
Affine2D Projected(Vec2 position, Vec3 degrees, Vec3 scale) {
    if (degrees.x == 0 && degrees.y == 0) {
        // Most interface objects are not turned at all: no trigonometry for them.
        if (degrees.z == 0) return {scale.x, 0, 0, scale.y, position.x, position.y};
        return Affine2D::TRS(position, degrees.z, scale.xy());
    }
    const float cx = std::cos(degrees.x * kDegrees), sx = std::sin(degrees.x * kDegrees);
    const float cy = std::cos(degrees.y * kDegrees), sy = std::sin(degrees.y * kDegrees);
    const float cz = std::cos(degrees.z * kDegrees), sz = std::sin(degrees.z * kDegrees);
    Affine2D m;
    m.a = (cy * cz + sy * sx * sz) * scale.x;
    m.b = cx * sz * scale.x;
    m.c = (sy * sx * cz - cy * sz) * scale.y;
    m.d = cx * cz * scale.y;
    m.tx = position.x;
    m.ty = position.y;
    return m;
}

Affine2D Translation(Vec2 t) {
    return {1, 0, 0, 1, t.x, t.y};
}

Vec2 Scaled(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

RectTransform* RectTransform::Of(const GameObject* object) {
    return object ? ComponentCast<RectTransform>(object->transform()) : nullptr;
}

void RectTransform::FindCanvases() const {
    // Only which objects carry a canvas decides these, so they hold while the hierarchy does.
    const std::uint64_t epoch = hierarchyEpoch();
    if (canvasEpoch_ == epoch) return;
    hasCanvas_ = gameObject()->GetComponent<Canvas>() != nullptr;
    bool screen = hasCanvas_;
    for (const GameObject* o = gameObject()->parent(); o && screen; o = o->parent())
        if (o->GetComponent<Canvas>()) screen = false;
    screenCanvas_ = screen;
    canvasEpoch_ = epoch;
}

bool RectTransform::isScreenCanvas() const {
    FindCanvases();
    return screenCanvas_;
}

Rect RectTransform::parentRect() const {
    Transform* p = parent();
    if (!p) return kCanvasRect;
    if (auto* r = ComponentCast<RectTransform>(p)) return r->rect();
    return kCenteredCanvasRect;
}

Rect RectTransform::ParentRectAfresh() const {
    Transform* p = parent();
    if (!p) return kCanvasRect;
    if (auto* r = ComponentCast<RectTransform>(p)) return r->RectAfresh();
    return kCenteredCanvasRect;
}

Rect RectTransform::rect() const {
    if (WorldMapKept()) return keptRect_;
    return RectAfresh();
}

Rect RectTransform::RectAfresh() const {
    return isScreenCanvas() ? kCenteredCanvasRect : RectIn(ParentRectAfresh());
}

Rect RectTransform::RectIn(const Rect& parent) const {
    const Vec2 size = Scaled(parent.size(), anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vec2 point = anchorMin + Scaled(anchorMax - anchorMin, pivot);
    return parent.min() + Scaled(parent.size(), point);
}

Vec2 RectTransform::Resolve(const Rect& parent, bool& changed) const {
    const Vec2 reference = AnchorReference(parent);
    Vec2 local = localPosition.xy();
    const bool anchoredWritten = anchoredPosition_ != resolvedAnchored_;
    const bool localWritten = local != resolvedLocal_;
    const bool moved = !resolved_ || reference != resolvedReference_;
    // In step already: nothing to write, and what Remember would keep compares equal to what
    // it holds (the comparisons above are all it is used for).
    changed = anchoredWritten || localWritten || moved;
    if (!changed) return local;
    // Both positions are public state of an object that is never really const; keeping them in
    // step on a read is what lets code write either of them.
    auto* self = const_cast<RectTransform*>(this);
    if (anchoredWritten || !localWritten) {
        local = anchoredPosition_ + reference;
        self->localPosition.x = local.x;
        self->localPosition.y = local.y;
    } else {
        self->anchoredPosition_ = local - reference;
    }
    Remember(local, reference);
    // Like SetPosition's: the next read in steady reads compares these fields again.
    TakeNoteOfWrites();
    return local;
}

void RectTransform::Remember(Vec2 local, Vec2 reference) const {
    resolvedLocal_ = local;
    resolvedAnchored_ = anchoredPosition_;
    resolvedReference_ = reference;
    resolved_ = true;
    ++remembered_;
}

Vec2 RectTransform::anchoredPosition() const {
    if (bool changed; !isScreenCanvas()) Resolve(parentRect(), changed);
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    anchoredPosition_ = position;
    if (isScreenCanvas()) return;
    const Vec2 reference = AnchorReference(parentRect());
    localPosition.x = position.x + reference.x;
    localPosition.y = position.y + reference.y;
    Remember(localPosition.xy(), reference);
    TakeNoteOfWrites();
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    const Affine2D world = LocalToWorld();
    const Rect r = keptRect_;  // kept with the map just read
    return {world.Apply({r.xMin(), r.yMin()}), world.Apply({r.xMin(), r.yMax()}),
            world.Apply({r.xMax(), r.yMax()}), world.Apply({r.xMax(), r.yMin()})};
}

Affine2D RectTransform::LocalMatrix() const {
    // A kept map stands for inputs on which working it out again changes nothing, so
    // serving the kept local map skips no bringing in step either.
    if (WorldMapKept()) return keptLocal_;
    if (isScreenCanvas()) {
        const Affine2D screen = Translation(kCanvasRect.center());
        Transform* p = parent();
        return p ? p->LocalToWorld().Inverse() * screen : screen;
    }
    return PlaceIn(ParentRectAfresh(), false).local;
}

template <class Use>
Rect RectTransform::ForEachLocalUp(bool keep, Use&& use) const {
    constexpr std::size_t kKept = 16;  // deeper chains are kept on the heap
    struct Link {
        const Transform* transform;
        Affine2D local;
    };
    // Filled as the walk goes: not worth clearing first.
    union Slot {
        Link link;
        Slot() {}
    };
    Slot kept[kKept];
    std::vector<Link> deep;
    std::size_t depth = 0;
    for (const Transform* t = this; t; t = t->parent()) {
        if (depth == kKept)
            for (const Slot& slot : kept) deep.push_back(slot.link);
        (depth < kKept ? kept[depth].link : deep.emplace_back()).transform = t;
        ++depth;
    }
    Link* links = depth > kKept ? deep.data() : &kept[0].link;
    // From the root down, as parentRect and isScreenCanvas would find them for each: each
    // link's rect is the one the link below is anchored in.
    const std::uint64_t epoch = hierarchyEpoch();
    std::uint64_t newest = 0;  // the newest stamp at or above the link, as the walk began
    Rect inParent = kCanvasRect;
    bool canvasAbove = false;
    for (std::size_t i = depth; i-- > 0;) {
        Link& link = links[i];
        const Transform& t = *link.transform;
        if (keep) newest = std::max(newest, StampOf(t));
        if (!IsRect(t)) {
            canvasAbove = canvasAbove || t.gameObject()->GetComponent<Canvas>() != nullptr;
            link.local = t.LocalMatrix();
            inParent = kCenteredCanvasRect;
            continue;
        }
        const auto& rect = static_cast<const RectTransform&>(t);
        const bool screenCanvas = rect.hasCanvas() && !canvasAbove;
        canvasAbove = canvasAbove || rect.hasCanvas();
        if (keep && rect.placed_.epoch == epoch && rect.placed_.newestUp == newest) {
            link.local = rect.placed_.local;
            inParent = rect.placed_.rect;
            continue;
        }
        Rect own;
        if (screenCanvas) {
            const Affine2D screen = Translation(kCanvasRect.center());
            const Transform* p = t.parent();
            link.local = p ? p->LocalToWorld().Inverse() * screen : screen;
            own = kCenteredCanvasRect;
        } else {
            bool changed;
            const Placement placed = rect.Place(inParent, changed);
            link.local = placed.local;
            own = placed.rect;
            // Its fields were compared just before the walk (see WorldMapKept), so only what
            // bringing its positions in step changed can need a new stamp.
            if (keep && changed) Restamp(rect);
        }
        // Kept as of the stamps before this walk brought anything in step: a link it changed
        // took a newer stamp just now, and is worked out once more next time.
        if (keep) rect.placed_ = {link.local, own, newest, epoch};
        inParent = own;
    }
    for (std::size_t i = 0; i < depth; ++i) use(links[i].local);
    return inParent;  // after the walk down, this one's own rect
}

Affine2D RectTransform::WorkOutWorldMap(bool keep) const {
    Affine2D m;
    bool first = true;
    const Rect own = ForEachLocalUp(keep, [&](const Affine2D& local) {
        if (first && keep) keptLocal_ = local;
        m = first ? local : local * m;
        first = false;
    });
    if (keep) keptRect_ = own;
    return m;
}

Affine2D RectTransform::CarryUp(const Affine2D& below, bool keep) const {
    Affine2D m = below;
    ForEachLocalUp(keep, [&](const Affine2D& local) { m = local * m; });
    return m;
}

RectTransform::Placement RectTransform::PlaceIn(const Rect& parent, bool screenCanvas) const {
    if (screenCanvas) return {Translation(kCanvasRect.center()), kCenteredCanvasRect, 1.0f};
    bool changed;
    return Place(parent, changed);
}

Rect RectTransform::KeepInStep(const Rect& parent) const {
    bool changed;
    Resolve(parent, changed);
    return RectIn(parent);
}

RectTransform::Placement RectTransform::Place(const Rect& parent, bool& changed) const {
    const Vec2 position = Resolve(parent, changed);
    const Vec3 turn = localEulerAngles;
    const float facing = turn.x == 0 && turn.y == 0
                             ? 1.0f
                             : std::cos(turn.x * kDegrees) * std::cos(turn.y * kDegrees);
    return {Projected(position, localEulerAngles, localScale), RectIn(parent), facing};
}

bool RectTransform::RefreshLocalKey() const {
    // With how many times Resolve's state was remembered: equal bits then also bring the same
    // in step.
    const std::uint64_t differ =
        PlainKeyDiffers() | Differ(rectKey_.anchorMin, anchorMin) |
        Differ(rectKey_.anchorMax, anchorMax) | Differ(rectKey_.sizeDelta, sizeDelta) |
        Differ(rectKey_.pivot, pivot) | Differ(rectKey_.anchored, anchoredPosition_) |
        (rectKey_.remembered ^ remembered_);
    if (differ == 0) return false;
    KeepPlainKey();
    rectKey_ = {anchorMin, anchorMax, sizeDelta, pivot, anchoredPosition_, remembered_};
    return true;
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Name("RectTransform");
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("localEulerAngles", &Transform::localEulerAngles);
    t.Field("localScale", &Transform::localScale);
}

}  // namespace engine
