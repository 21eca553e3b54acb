#pragma once

#include "game/level/props/FirstTapAnimation.h"

namespace game {

// The mantis of the second level: the first tap stops it in its pose ("BogomolStop"); later
// taps do nothing.
class Level2Bogomol : public FirstTapAnimation {
public:
    static void Describe(engine::TypeBuilder<Level2Bogomol>& t);

protected:
    void FirstTap() override;
};

}  // namespace game
