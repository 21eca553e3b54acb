#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

// Level 4's day and night scenery; OnNight is bound to the level's LevelHandler, so the
// second group is found at night.
class Level4 : public engine::Component {
public:
    engine::Ref<engine::GameObject> Day;
    engine::Ref<engine::GameObject> Night;

    void OnNight();

    static void Describe(engine::TypeBuilder<Level4>& t);
};

}  // namespace game
