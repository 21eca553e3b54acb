#pragma once

#include "engine/core/BoundEvent.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A tap target: pressed while the pointer that went down over it is held, clicked when that
// pointer comes up over it again. The click raises onClick.
class Button : public Selectable,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    BoundEvent onClick;

    // Clicks it from code as a tap would: nothing while it is inactive, disabled or not
    // interactable.
    void Press();
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnDisable() override { pressed_ = false; }

    static void Describe(TypeBuilder<Button>& t);

private:
    bool pressed_ = false;
};

}  // namespace engine
