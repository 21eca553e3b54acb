#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

// Each tap toggles one object. The state starts off whatever the object's own state, so the
// first tap on a prop whose target starts shown leaves it shown.
class ShowDisableObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> showDisableObject;
    bool IsOnOff = false;  // runtime: what the last tap set

    void OnClick();

    void Start() override;

    static void Describe(engine::TypeBuilder<ShowDisableObject>& t);
};

}  // namespace game
