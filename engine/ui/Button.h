#pragma once

#include "engine/core/BoundEvent.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A tap target: pressed while the pointer that went down over it is held, clicked when that
// pointer comes up over it again. The click raises onClick. While pressed, its own graphic's
// colour is multiplied by pressedTint (white: no change), so a finger sees the press land.
class Button : public Selectable,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    BoundEvent onClick;
    Color pressedTint = Color::White();

    // Clicks it from code as a tap would: nothing while it is inactive, disabled or not
    // interactable.
    void Press();
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Button>& t);

private:
    void SetPressed(bool pressed);

    bool pressed_ = false;
    // The graphic while tinted, and its colour before.
    Ref<Graphic> tinted_;
    Color untinted_;
};

}  // namespace engine
