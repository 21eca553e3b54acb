#pragma once

#include "engine/core/Component.h"

namespace game {

// Hides its object on Android (an App Store button, say). Everywhere else the object stays as
// the scene has it.
class ShowOnlyIos : public engine::Component {
public:
    void Start() override;

    static void Describe(engine::TypeBuilder<ShowOnlyIos>& t);
};

}  // namespace game
