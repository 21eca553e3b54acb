#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// Two layouts of a scene, by screen height: the roomier one above 1080 pixels. Both lists are
// applied every frame, so the layout follows a window that is resized.
class ResolutionCheck : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> oldObjectsPositions;
    std::vector<engine::Ref<engine::GameObject>> newObjectsPositions;

    static constexpr int kTallScreen = 1080;

    void Update() override;

    static void Describe(engine::TypeBuilder<ResolutionCheck>& t);
};

}  // namespace game
