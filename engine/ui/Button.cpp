#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (CanReact()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed_ = CanReact();
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Name("Button");
    DescribeSelectable(t);
    t.Field("onClick", &Button::onClick);
    t.Operation("Press", &Button::Press);
}

}  // namespace engine
