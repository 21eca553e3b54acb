#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/app/GameLanguage.h"

namespace game {

// A flag on the language panel: a tap makes its language the game's and the texts', and the
// flag shows whether its language is the current one.
class LanguageButton : public engine::Component {
public:
    engine::Asset<engine::Sprite> activeSprite;
    engine::Asset<engine::Sprite> deActiveSprite;
    GameLanguage gameLanguage = GameLanguage::English;
    engine::Ref<engine::Image> currentImage;

    void ChangeLanguage();
    void CheckLanguage();

    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<LanguageButton>& t);

private:
    int listener_ = 0;
    bool subscribed_ = false;
};

}  // namespace game
