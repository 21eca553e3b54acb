/*
 * Switches between two sets of objects each frame by comparing the screen height with kTallScreen.
 */
#include "game/menu/ResolutionCheck.h"

#include "engine/ui/Screen.h"

namespace game {

namespace {

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    // Entries are used untested, so each must be set.
    for (const auto& object : objects) object->SetActive(active);
}

}  // namespace

void ResolutionCheck::Update() {
    // The limit itself counts as not tall: 1080 keeps the old objects, 1081 brings in the new
    // ones.
    const bool tall = engine::Screen::height() > kTallScreen;
    SetAll(oldObjectsPositions, !tall);
    SetAll(newObjectsPositions, tall);
}

void ResolutionCheck::Describe(engine::TypeBuilder<ResolutionCheck>& t) {
    t.Name("ResolutionCheck");
    t.Field("oldObjectsPositions", &ResolutionCheck::oldObjectsPositions);
    t.Field("newObjectsPositions", &ResolutionCheck::newObjectsPositions);
}

}  // namespace game
