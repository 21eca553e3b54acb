/*
 * Decides whether a control may respond, combining its own flag, the canvas groups above it and
 * the state of its component and object.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(*gameObject());
}

bool Selectable::CanReact() const {
    return isActiveAndEnabled() && !isDestroying() && !gameObject()->isDestroying() &&
           IsInteractable();
}

void Selectable::Awake() {
    UiSystem::Of(gameObject()->world());
}

}  // namespace engine
