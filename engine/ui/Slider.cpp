/*
 * Keeps a value in a range, moves the fill and handle anchors to match, and turns pointer
 * positions back into values. Presses and drags pass through FollowPointer and SetNormalizedValue
 * to Set, which stores the clamped value and, only on a change, updates the anchors and then
 * raises the event.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

float& Along(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Along(const Rect& r, int axis, bool max) {
    if (axis == 0) return max ? r.xMax() : r.xMin();
    return max ? r.yMax() : r.yMin();
}

}  // namespace

int Slider::axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

float Slider::Clamped(float v) const {
    if (v < minValue)
        v = minValue;
    else if (v > maxValue)
        v = maxValue;
    // Halves go to the even neighbour, as the editor's rounding does.
    return wholeNumbers ? std::nearbyint(v) : v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0;
    return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * Clamp01(normalized));
}

void Slider::Set(float v, bool notify) {
    const float next = Clamped(v);
    // Compares with the clamped old value: in a range of 0 to 1, setting 5 while at 1 changes
    // nothing and raises no event.
    const bool changed = next != value();
    value_ = next;
    if (!changed) return;
    // The value and anchors are up to date before listeners run, so they can read the slider's new
    // state.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(next);
}

void Slider::OnEnable() {
    value_ = Clamped(value_);  // content may give a value outside the range
    // Called directly because Set would skip it for an unchanged value; no event is raised.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    // Anchors count from the left or bottom, so reversed directions flip: RightToLeft at 0.25
    // gives 0.75, and the fill spans 0.75 to 1.
    const float at = reversed() ? 1 - n : n;
    const int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        // Resetting both axes first clears what an earlier direction left on the other one.
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        if (reversed())
            Along(fill->anchorMin, a) = at;
        else
            Along(fill->anchorMax, a) = at;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        // Equal anchors add no length along the axis, so sizeDelta alone sets the handle's length
        // there.
        Along(handle->anchorMin, a) = at;
        Along(handle->anchorMax, a) = at;
    }
}

void Slider::FollowPointer(Vec2 canvasPoint) {
    if (!CanReact()) return;
    RectTransform* area = nullptr;
    if (RectTransform* fill = fillRect.get())
        area = RectTransform::Of(fill->gameObject()->parent());
    if (!area)
        if (RectTransform* handle = handleRect.get())
            area = RectTransform::Of(handle->gameObject()->parent());
    if (!area) area = RectTransform::Of(gameObject());
    if (!area) return;
    const Affine2D toWorld = area->LocalToWorld();
    // A zero determinant means the map has no inverse.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return;  // seen edge-on
    Vec2 local = toWorld.Inverse().Apply(canvasPoint);
    const Rect r = area->rect();
    const int a = axis();
    const float from = Along(r, a, false), to = Along(r, a, true);
    if (to == from) return;
    // Edges are relative to the area's pivot and may be negative: from -100 to 100, a point at 50
    // gives 150 / 200 = 0.75.
    const float n = Clamp01((Along(local, a) - from) / (to - from));
    SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    FollowPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    FollowPointer(event.position);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Name("Slider");
    DescribeSelectable(t);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::direction);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("value", &Slider::value_);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Operation("SetValue", &Slider::SetValue);
}

}  // namespace engine
