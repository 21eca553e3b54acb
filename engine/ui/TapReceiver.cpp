/*
 * Describes the receiver's field and, on waking, makes sure its object has a canvas, adding one
 * only when none is found.
 */
#include "engine/ui/TapReceiver.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void TapReceiver::Awake() {
    UiSystem::Of(gameObject()->world());
    if (!GetComponent<Canvas>()) AddComponent<Canvas>();
}

void TapReceiver::Describe(TypeBuilder<TapReceiver>& t) {
    t.Name("TapReceiver");
    t.Field("ignoreReversedGraphics", &TapReceiver::ignoreReversedGraphics);
}

}  // namespace engine
