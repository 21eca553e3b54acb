/*
 * Turns pointer events into a pressed state, a temporary tint and the click event. Taps and calls
 * from code both go through Press, so one CanReact test guards them.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (CanReact()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
    SetPressed(CanReact());
}

void Button::OnPointerUp(const PointerEvent&) {
    SetPressed(false);
}

void Button::OnDisable() {
    SetPressed(false);
}

// A set tinted_ marks the tint as applied, so a repeated press cannot multiply twice: 0.8 under a
// 0.5 tint stays 0.4. Release puts back the saved colour, which works even for a zero tint.
void Button::SetPressed(bool pressed) {
    pressed_ = pressed;
    if (pressed && !tinted_ && pressedTint != Color::White()) {
        if (auto* graphic = gameObject()->GetComponent<Graphic>()) {
            tinted_ = graphic;
            untinted_ = graphic->color;
            graphic->color = {untinted_.r * pressedTint.r, untinted_.g * pressedTint.g,
                              untinted_.b * pressedTint.b, untinted_.a * pressedTint.a};
        }
    } else if (!pressed && tinted_) {
        if (Graphic* graphic = tinted_.get()) graphic->color = untinted_;
        tinted_ = nullptr;
    }
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Name("Button");
    DescribeSelectable(t);
    t.Field("onClick", &Button::onClick);
    t.Field("pressedTint", &Button::pressedTint);
    t.Operation("Press", &Button::Press);
}

}  // namespace engine
