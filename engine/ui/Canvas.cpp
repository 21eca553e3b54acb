/*
 * Wakes a canvas and describes its fields. Waking asks for the world's UiSystem, whose result is
 * not used, and logs an error when the RectTransform is missing, without stopping.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Awake() {
    UiSystem::Of(gameObject()->world());
    if (!RectTransform::Of(gameObject()))
        Log::Error("Canvas on '" + gameObject()->Path() +
                   "' needs a RectTransform; its content is anchored as if it had none");
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Name("Canvas");
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("overrideSorting", &Canvas::overrideSorting);
}

}  // namespace engine
