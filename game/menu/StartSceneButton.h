#pragma once

#include "engine/core/Component.h"
#include "game/app/SceneType.h"
#include "game/menu/Menu.h"

namespace game {

// Ties a level button to its level: a click asks the menu to start that scene.
class StartSceneButton : public engine::Component {
public:
    Utils::SceneType _sceneType = Utils::SceneType::Level1;
    engine::Ref<Menu> _menu;

    void Start() override;
    void OnDestroy() override;
    void OnLoadButtonClick();

    static void Describe(engine::TypeBuilder<StartSceneButton>& t);

private:
    int listener_ = 0;
};

}  // namespace game
