#pragma once

#include "engine/core/Component.h"

namespace engine {

// The base of controls that react to the pointer (buttons, sliders). A control that is not
// interactable still catches taps with its graphics, so they do not reach what lies beneath,
// but does nothing with them.
class Selectable : public Component {
public:
    bool interactable = true;

    // Its own flag and the canvas groups above allow interaction.
    bool IsInteractable() const;
    // Active, enabled, not being destroyed, and interactable.
    bool CanReact() const;

    void Awake() override;

protected:
    template <class T>
    static void DescribeSelectable(TypeBuilder<T>& t) {
        t.Field("interactable", &Selectable::interactable);
    }
};

}  // namespace engine
