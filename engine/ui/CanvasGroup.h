#pragma once

#include "engine/anim/AlphaTarget.h"
#include "engine/core/Component.h"

namespace engine {

// Settings for everything under an object: alpha multiplies down the hierarchy, and a group
// can make the selectables below it non-interactable or let taps pass through its graphics.
// A group that ignores parent groups starts afresh. Alpha does not affect taps: an invisible
// graphic still catches them unless blocksRaycasts is off.
class CanvasGroup : public Component, public AlphaTarget {
public:
    float alpha = 1;

    float GetAlpha() const override { return alpha; }
    void SetAlpha(float value) override { alpha = value; }
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Over the enabled groups on the object and its ancestors (up to one that ignores parent
    // groups): the product of their alphas, each clamped to [0, 1]; whether all of them are
    // interactable; whether all of them block raycasts.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

    static void Describe(TypeBuilder<CanvasGroup>& t);
};

}  // namespace engine
