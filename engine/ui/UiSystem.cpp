/*
 * Walks the active and persistent scenes depth first, handing a Context of transform, rect, alpha
 * and sorting down to the children, and writes the graphics it meets into elements_. HitTest scans
 * that list from the back, so it answers for the last walk only and needs one to have run.
 * ProcessInput does such a walk at the first press or release of a step, then turns hits into
 * handler calls. The targets chosen at a press are kept across frames until the release.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TapReceiver.h"

namespace engine {

namespace {

// Inactive objects and what is under them are neither drawn nor hit.
bool Walked(const GameObject& o) {
    return o.activeSelf() && !o.isDestroying();
}

bool Live(const Component& c) {
    return c.isActiveAndEnabled() && !c.isDestroying() && !c.gameObject()->isDestroying();
}

// The object at or above `from` with a live component that handles H.
template <class H>
GameObject* HandlerOf(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        for (const auto& c : o->components())
            if (Live(*c) && ComponentCast<H>(c.get())) return o;
    return nullptr;
}

// Calls every live H of the object. A handler may disable or destroy the others.
template <class H, class F>
void Send(GameObject* target, const char* what, F&& call) {
    if (!target) return;
    // Collected before the first call, since a handler may change the component list this would
    // otherwise be iterating. Liveness is checked again just before each call, so a component that
    // an earlier handler disabled is skipped.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
        if (ComponentCast<H>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& handler : handlers) {
        Component* c = handler.get();
        if (!c || !Live(*c)) continue;
        // An exception is logged and the loop goes on, so the remaining handlers still get the
        // event.
        try {
            call(*ComponentCast<H>(c));
        } catch (const std::exception& e) {
            Log::Error("Exception in " + c->DebugName() + " " + what + ": " + e.what());
        } catch (...) {
            Log::Error("Exception in " + c->DebugName() + " " + what + ": unknown error");
        }
    }
}

// Maps every point to the same one: a product with it does too, whatever the finite map.
bool FlattensToAPoint(const Affine2D& m) {
    return m.a == 0 && m.b == 0 && m.c == 0 && m.d == 0;
}

// All four corners are mapped because a rotation can make any of them the extreme one. A 2 x 1
// rect at the origin turned by 90 degrees has corners (0,0), (-1,0), (-1,2) and (0,2), which gives
// {-1, 0, 1, 2}.
Rect BoundsOf(const Affine2D& m, const Rect& r) {
    const Vec2 corners[4] = {m.Apply(r.min()), m.Apply({r.xMin(), r.yMax()}), m.Apply(r.max()),
                             m.Apply({r.xMax(), r.yMin()})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

// What an object passes down to its children.
struct UiSystem::Context {
    Affine2D world;                          // the object's space -> world
    Rect rect = RectTransform::kCanvasRect;  // the rect its children anchor in
    float alpha = 1;
    // Product of the facing values on the way down; zero or less counts as facing away, so two
    // negative ones cancel out.
    float facing = 1;
    std::int32_t order = 0;
    bool blocksRaycasts = true;
    // Taken from the nearest enabled tap receiver at or above the object; true where there is
    // none.
    bool ignoreReversed = true;
    bool underCanvas = false;         // some canvas above: no screen canvas below
    bool underEnabledCanvas = false;  // an enabled canvas above decides the sorting
};

UiSystem::UiSystem(World& world) : world_(world), input_(Input::For(world)) {}

UiSystem& UiSystem::Of(World& world) {
    if (UiSystem* ui = world.Get<UiSystem>()) return *ui;
    return *world.Add(std::make_unique<UiSystem>(world));
}

void InstallUi(World& world) {
    UiSystem::Of(world);
}

void UiSystem::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Screen size " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not a window size; keeping " + std::to_string(screenWidth_) + " x " +
                   std::to_string(screenHeight_));
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

// The slow path of KindOf, taken once per type slot. The order of the tests decides for a type
// that would pass several, and a type that passes none is stored as kOther so that it is not
// tested again. Growing the table marks the slots in between as unknown: from 5 entries, slot 12
// makes 13, with 5 to 11 still to be learnt.
std::uint8_t UiSystem::LearnKind(const Component& c) {
    const std::uint32_t slot = c.type().slot;
    if (slot >= kinds_.size()) kinds_.resize(slot + 1, kUnknownKind);
    std::uint8_t kind = kOther;
    if (dynamic_cast<const Canvas*>(&c))
        kind = kCanvas;
    else if (dynamic_cast<const CanvasGroup*>(&c))
        kind = kGroup;
    else if (dynamic_cast<const TapReceiver*>(&c))
        kind = kReceiver;
    else if (dynamic_cast<const Graphic*>(&c))
        kind = kGraphic;
    else if (dynamic_cast<const RectTransform*>(&c))
        kind = kRect;
    kinds_[slot] = kind;
    return kind;
}

const std::vector<UiSystem::Element>& UiSystem::Refresh() {
    return Walk(false);
}

const std::vector<UiSystem::Element>& UiSystem::RefreshHits() {
    return Walk(true);
}

const std::vector<UiSystem::Element>& UiSystem::Walk(bool hitsOnly) {
    hitsOnly_ = hitsOnly;
    elements_.clear();
    const Context top;
    // The active scene goes first, so at equal sorting order the persistent scene's graphics land
    // later in the list, in front.
    for (Scene* scene : {&world_.activeScene(), &world_.persistentScene()})
        for (std::size_t i = 0; i < scene->rootCount(); ++i)
            if (Walked(*scene->root(i))) Visit(*scene->root(i), top);
    auto byOrder = [](const Element& a, const Element& b) {
        return a.sortingOrder < b.sortingOrder;
    };
    if (std::is_sorted(elements_.begin(), elements_.end(), byOrder)) return elements_;
    // Sort small keys, not the elements; the walk's index keeps hierarchy order within an order.
    order_.clear();
    for (std::size_t i = 0; i < elements_.size(); ++i)
        order_.emplace_back(elements_[i].sortingOrder, static_cast<std::uint32_t>(i));
    // Pairs compare by order, then by index, so the unstable std::sort still gives a stable
    // result: (0,0), (5,1), (0,2) becomes (0,0), (0,2), (5,1).
    std::sort(order_.begin(), order_.end());
    sorted_.clear();
    for (const auto& key : order_) sorted_.push_back(elements_[key.second]);
    elements_.swap(sorted_);
    return elements_;
}

// The component scan must finish before anything is listed: a canvas, group or receiver affects
// the object's own graphics even when it comes after them in the component list.
void UiSystem::Visit(GameObject& object, const Context& above) {

    bool hasCanvas = false;
    // The enabled graphics, in component order; more than fit here are looked for again below.
    Graphic* graphics[4];
    std::size_t graphicCount = 0;
    const Canvas* canvas = nullptr;  // enabled
    const TapReceiver* receiver = nullptr;
    float groupAlpha = 1;
    bool groupBlocks = true, groupsRestart = false;
    Transform* transform = object.transform();
    for (const auto& owned : object.components()) {
        const Component& c = *owned;
        if (&c == transform) continue;
        const std::uint8_t kind = KindOf(c);
        if (kind == kOther) continue;
        // Counts a disabled canvas too, so it still sets underCanvas for what is below, while
        // sorting looks at enabled canvases only.
        hasCanvas = hasCanvas || kind == kCanvas;
        if (!c.enabled() || c.isDestroying()) continue;
        if (kind == kCanvas) {
            canvas = static_cast<const Canvas*>(&c);
        } else if (kind == kGroup) {
            const auto& group = static_cast<const CanvasGroup&>(c);
            // Several groups on one object multiply: 0.5 and 0.5 give 0.25. The clamp keeps a
            // group from raising the alpha above what it inherits.
            groupAlpha *= Clamp01(group.alpha);
            groupBlocks = groupBlocks && group.blocksRaycasts;
            groupsRestart = groupsRestart || group.ignoreParentGroups;
        } else if (kind == kReceiver) {
            receiver = static_cast<const TapReceiver*>(&c);
        } else if (kind == kGraphic) {
            auto* graphic = static_cast<Graphic*>(owned.get());
            // Left out of the count as well, so a childless object with only such graphics takes
            // the early return below.
            if (hitsOnly_ && !graphic->raycastTarget) continue;
            if (graphicCount < std::size(graphics)) graphics[graphicCount] = graphic;
            // Keeps counting past the array's end; a count above its size is what triggers the
            // second scan below.
            ++graphicCount;
        }
    }

    RectTransform* rt =
        KindOf(*transform) == kRect ? static_cast<RectTransform*>(transform) : nullptr;
    // Only the topmost canvas on a path qualifies. It starts a fresh space: neither the transform
    // nor the facing of the objects above reaches it.
    const bool screenCanvas = rt && hasCanvas && !above.underCanvas;
    // Placing a rect transform also brings its anchored and local positions in step, as every
    // read of one does, so each one on the way is placed even where nothing is listed. With
    // nothing to list here and nothing below, that is all the rest would do.
    if (graphicCount == 0 && object.childCount() == 0) {
        if (rt && !screenCanvas) rt->KeepInStep(above.rect);
        return;
    }
    const RectTransform::Placement placed =
        rt ? rt->PlaceIn(above.rect, screenCanvas) : RectTransform::Placement{};

    Context here = above;
    if (rt) {
        // The parent's map stands on the left, so a point goes through the object's own placement
        // first and then through everything above.
        here.world = screenCanvas ? placed.local : above.world * placed.local;
        here.rect = placed.rect;
        here.facing = screenCanvas ? 1.0f : above.facing * placed.facing;
    } else {
        // An object with a plain transform lists no graphics of its own, as both branches below
        // ask for rt, but it still passes its matrix on to its children.
        here.world = above.world * transform->LocalMatrix();
        here.rect = RectTransform::kCenteredCanvasRect;
    }
    here.underCanvas = above.underCanvas || hasCanvas;
    if (canvas) {
        // With an outer canvas at order 1 and a nested one at 5, the nested graphics stay at 1
        // unless overrideSorting is set, which makes them 5.
        if (!above.underEnabledCanvas || canvas->overrideSorting) here.order = canvas->sortingOrder;
        here.underEnabledCanvas = true;
    }
    // With 0.5 from above and a group of 0.8 the result is 0.4; if the group ignores its parents
    // it is 0.8.
    here.alpha = (groupsRestart ? 1.0f : above.alpha) * groupAlpha;
    here.blocksRaycasts = (groupsRestart || above.blocksRaycasts) && groupBlocks;
    if (receiver) here.ignoreReversed = receiver->ignoreReversedGraphics;
    if (hitsOnly_ && here.underCanvas && FlattensToAPoint(here.world)) {
        // A popup scaled away to nothing: every map below is as flat (under a canvas no screen
        // canvas starts afresh), so nothing here or below can be hit.
        KeepInStepBelow(object, here.rect);
        return;
    }

    if (graphicCount > std::size(graphics) && rt) {
        for (const auto& owned : object.components()) {
            Component& c = *owned;
            if (KindOf(c) == kGraphic && c.enabled() && !c.isDestroying())
                AddElement(static_cast<Graphic&>(c), here);
        }
    } else if (rt) {
        for (std::size_t i = 0; i < graphicCount; ++i) AddElement(*graphics[i], here);
    }
    // Children are listed after the object's own graphics and so lie in front of them at equal
    // sorting order.
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (GameObject& child = *object.child(i); Walked(child)) Visit(child, here);
}

void UiSystem::KeepInStepBelow(const GameObject& object, const Rect& rect) {
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const GameObject& child = *object.child(i);
        if (!Walked(child)) continue;
        Transform* t = child.transform();
        // Must hand down the same rect as Visit puts in here.rect, or a hits-only walk would leave
        // transforms placed differently from a full one.
        const Rect own = KindOf(*t) == kRect ? static_cast<RectTransform*>(t)->KeepInStep(rect)
                                             : RectTransform::kCenteredCanvasRect;
        KeepInStepBelow(child, own);
    }
}

void UiSystem::AddElement(Graphic& graphic, const Context& here) {
    const Affine2D& m = here.world;
    const bool facesAway = here.facing <= 0;
    // The determinant: a scale of 0 in x with 1 in y gives 0 * 1 - 0 * 0 = 0. Testing it here
    // guarantees that Inverse is only asked of a map that has one.
    const bool invertible = m.a * m.d - m.b * m.c != 0;  // else it is seen edge-on
    const bool hittable = graphic.raycastTarget && here.blocksRaycasts && invertible &&
                          here.rect.width > 0 && here.rect.height > 0 &&
                          !(facesAway && here.ignoreReversed);
    // A full walk keeps such elements for drawing, with hittable false and toLocal left at its
    // default.
    if (hitsOnly_ && !hittable) return;
    Element& e = elements_.emplace_back();
    e.graphic = &graphic;
    e.toWorld = m;
    e.rect = here.rect;
    e.bounds = BoundsOf(m, here.rect);
    e.groupAlpha = here.alpha;
    e.sortingOrder = here.order;
    e.facesAway = facesAway;
    e.hittable = hittable;
    if (hittable) e.toLocal = m.Inverse();  // only hit tests map back
}

const UiSystem::Element* UiSystem::HitTest(Vec2 p) const {
    if (!RectTransform::kCanvasRect.Contains(p)) return nullptr;
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const Element& e = *it;
        // The bounds are a cheap first test and not enough for a turned graphic. A square from -1
        // to 1 turned by 45 degrees has bounds to about 1.41, so (1.3, 1.3) passes here, but it
        // maps back to a point about 1.84 from the centre along one axis, outside the square.
        if (!e.hittable || p.x < e.bounds.x || p.y < e.bounds.y || p.x > e.bounds.xMax() ||
            p.y > e.bounds.yMax())
            continue;
        // The result points into elements_, so the next walk invalidates it.
        if (e.rect.Contains(e.toLocal.Apply(p))) return &e;
    }
    return nullptr;
}

GameObject* UiSystem::Raycast(Vec2 canvasPoint) {
    RefreshHits();
    const Element* hit = HitTest(canvasPoint);
    return hit ? hit->graphic->gameObject() : nullptr;
}

// ---- the pointer ----

void UiSystem::ProcessInput() {
    using Kind = Input::PointerAction::Kind;
    // A copy: handlers run game code, which may read the input too.
    const std::vector<Input::PointerAction> actions = input_.pointerActions();
    // One walk serves all presses and releases of the step. Moves need none, since Drag goes to a
    // target already chosen.
    bool fresh = false;
    for (const Input::PointerAction& action : actions) {
        const PointerEvent event{Screen::ToCanvas(action.position, screenWidth_, screenHeight_),
                                 action.position};
        if (action.kind == Kind::Move) {
            Drag(event);
            continue;
        }
        if (!fresh) RefreshHits();
        fresh = true;
        if (action.kind == Kind::Down)
            PointerDown(event);
        else
            PointerUp(event);
    }
}

void UiSystem::PointerDown(const PointerEvent& event) {
    const Element* hit = HitTest(event.position);
    GameObject* over = hit ? hit->graphic->gameObject() : nullptr;
    GameObject* down = HandlerOf<PointerDownHandler>(over);
    // Each lookup climbs from the hit object on its own, so a press on a button inside a draggable
    // list can give the button as click target and the list as drag target. A press that hits
    // nothing sets them all to null.
    clickTarget_ = HandlerOf<PointerClickHandler>(over);
    dragTarget_ = HandlerOf<DragHandler>(over);
    pressed_ = down ? down : clickTarget_.get();
    Send<PointerDownHandler>(down, "OnPointerDown",
                             [&](PointerDownHandler& h) { h.OnPointerDown(event); });
}

void UiSystem::PointerUp(const PointerEvent& event) {
    GameObject* pressed = pressed_.get();
    GameObject* pressedOver = clickTarget_.get();
    // Copied out and cleared before any handler runs, so the press is already over from the
    // handlers' point of view.
    pressed_ = clickTarget_ = dragTarget_ = nullptr;
    Send<PointerUpHandler>(pressed, "OnPointerUp",
                           [&](PointerUpHandler& h) { h.OnPointerUp(event); });
    const Element* hit = HitTest(event.position);
    GameObject* click = HandlerOf<PointerClickHandler>(hit ? hit->graphic->gameObject() : nullptr);
    // Going down on one button and up on another finds a different handler and sends no click. The
    // lookup runs after OnPointerUp, so a click handler disabled there is no longer found.
    // pressedOver is only compared, not dereferenced.
    if (click && click == pressedOver)
        Send<PointerClickHandler>(click, "OnPointerClick",
                                  [&](PointerClickHandler& h) { h.OnPointerClick(event); });
}

void UiSystem::Drag(const PointerEvent& event) {
    // The target stays the one from the press wherever the pointer has moved; with no press under
    // way it is null and Send does nothing.
    Send<DragHandler>(dragTarget_.get(), "OnDrag", [&](DragHandler& h) { h.OnDrag(event); });
}

}  // namespace engine
