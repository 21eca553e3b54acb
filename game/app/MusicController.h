#pragma once

#include "engine/core/Component.h"
#include "engine/core/PerRunRef.h"

namespace game {

// Keeps the menu's music playing across reloads of the menu and ends it when any other scene
// loads. The audio source and its clip are set on the same object in the scene.
class MusicController : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<MusicController>& t);

private:
    void OnSceneLoaded();
    static engine::PerRunRef<MusicController> instance;
};

}  // namespace game
