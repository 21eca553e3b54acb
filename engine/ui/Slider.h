#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/BoundEvent.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A value in a range, shown by a fill and a handle and set by pressing or dragging the pointer
// along the slider. The fill rect stretches from the start of its parent (the fill area) to
// the value; the handle sits at the value in its parent. The pointer's position along the fill
// area (or else the handle's parent, or else the slider's own rect) gives the value.
class Slider : public Selectable, public PointerDownHandler, public DragHandler {
public:
    enum class Direction : std::int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // Raised with the new value (a float) whenever the value changes, but for
    // SetValueWithoutNotify.
    BoundEvent onValueChanged;

    // Always inside the range (and whole with wholeNumbers), even after the range changed.
    float value() const { return Clamped(value_); }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value's place in the range, 0 to 1 (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnEnable() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    static void Describe(TypeBuilder<Slider>& t);

private:
    float Clamped(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void FollowPointer(Vec2 canvasPoint);
    int axis() const;
    bool reversed() const;

    float value_ = 0;
};

template <>
struct EnumNames<Slider::Direction> {
    static std::string Name() { return "Slider.Direction"; }
    static std::vector<std::pair<std::string, int>> Values() {
        return {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
    }
};

}  // namespace engine
