/*
 * Gives a graphic its rect and its drawing alpha, and reports a missing RectTransform on waking.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

float Graphic::EffectiveAlpha() const {
    // Both factors are clamped before multiplying: a colour alpha of 2 under a group at 0.5 gives
    // 0.5.
    return Clamp01(color.a) * CanvasGroup::AlphaAt(*gameObject());
}

void Graphic::Awake() {
    UiSystem::Of(gameObject()->world());
    if (!rectTransform())
        Log::Error(type().name + " on '" + gameObject()->Path() +
                   "' needs a RectTransform; it is neither drawn nor hit");
}

}  // namespace engine
