#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace game {

// Shows the picture of the current language on its object's image (a label with words on it).
class SwitchLanguage : public engine::Component {
public:
    engine::Asset<engine::Sprite> rus;
    engine::Asset<engine::Sprite> eng;
    engine::Asset<engine::Sprite> italian;
    engine::Asset<engine::Sprite> spanish;
    engine::Asset<engine::Sprite> chinese;
    engine::Asset<engine::Sprite> German;

    void ChangeText();
    void GamePreferencesOnChangeLanguage() { ChangeText(); }

    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<SwitchLanguage>& t);

private:
    bool subscribed_ = false;
};

}  // namespace game
