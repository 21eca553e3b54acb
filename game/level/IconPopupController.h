#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "game/level/LevelRecords.h"

namespace game {

class Level;

// The large picture of a found item. The level clones the inactive template for each find;
// the clone's closing animation raises StartAnimPopUp, when it flies into the item's panel
// icon (about one second), and DestroyPopUp, when the icon turns coloured and the clone goes.
class IconPopupController : public engine::Component {
public:
    // Flying into the panel.
    bool isAnimation = false;
    // Set in the editor: closes the popup when tapped.
    engine::Ref<engine::Button> skipButton;
    // Seconds since the flight began; 0 while not flying.
    float counter = 0;
    engine::Asset<engine::Sprite> currentSprite;
    // The item's panel icon, where the flight ends.
    engine::Ref<engine::Transform> currentTargetIcon;
    // The level's record of the item being found (the level owns it; see level_).
    AnimalObject* item = nullptr;

    void Init(engine::Asset<engine::Sprite> sprite, engine::Transform* targetIcon,
              AnimalObject* animalObject);
    // Starts the closing animation unless the popup is already flying.
    void Hide();
    // Animation events of the closing animation.
    void StartAnimPopUp();
    void DestroyPopUp();

    void Update() override;

    static void Describe(engine::TypeBuilder<IconPopupController>& t);

private:
    // The level whose record `item` points into: the record is only touched while it lives.
    engine::Ref<Level> level_;
};

}  // namespace game
