#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace game {

// A level button's completed mark: read once, when the menu comes up.
class CheckComplete : public engine::Component {
public:
    engine::Asset<engine::Sprite> Complete;
    engine::Asset<engine::Sprite> UnComplete;
    int LvlNumber = 0;

    void Awake() override;

    static void Describe(engine::TypeBuilder<CheckComplete>& t);
};

}  // namespace game
