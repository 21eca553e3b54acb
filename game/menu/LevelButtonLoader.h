#pragma once

#include "engine/core/Component.h"

namespace game {

// The temporary menu's level buttons: each button's click calls Load with the build index of
// its level. A scene the build does not have is reported by the world and nothing loads.
class LevelButtonLoader : public engine::Component {
public:
    void Load(int buildIndex);

    static void Describe(engine::TypeBuilder<LevelButtonLoader>& t);
};

}  // namespace game
