#pragma once

#include "game/level/props/FirstTapAnimation.h"

namespace game {

// The spider of the second level: the first tap lets it down on its thread ("Spider"); later
// taps do nothing.
class Level2Spider : public FirstTapAnimation {
public:
    static void Describe(engine::TypeBuilder<Level2Spider>& t);

protected:
    void FirstTap() override;
};

}  // namespace game
