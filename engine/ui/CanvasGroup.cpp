/*
 * Combines the settings of the canvas groups from an object up through its ancestors. The three
 * queries share one walk and start from the neutral value, so an object under no group gets alpha
 * 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Calls visit(group) for every group in effect at the object, nearest first.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            // A disabled or dying group neither applies nor ends the walk, even if it ignores
            // parent groups.
            if (!g->enabled() || g->isDestroying()) continue;
            visit(*g);
            // The walk ends only after this object's other groups are visited, and the ignoring
            // group itself still counts.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= Clamp01(g.alpha); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object,
                 [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Name("CanvasGroup");
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
