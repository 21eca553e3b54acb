/*
 * The first controller to wake becomes the instance, survives scene loads and checks the active
 * scene after each one. In the menu it stays and the reloaded menu's own copy destroys itself; in
 * any other scene it gives up the instance and its object.
 */
#include "game/app/MusicController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/app/SceneType.h"

namespace game {

engine::PerRunRef<MusicController> MusicController::instance;

void MusicController::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());  // the copy in a reloaded menu
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    gameObject()->world().sceneLoaded.Subscribe<&MusicController::OnSceneLoaded>(this);
    instance = this;
}

void MusicController::OnSceneLoaded() {
    if (gameObject()->world().activeScene().name() == Utils::kMenuSceneName) return;
    // Cleared first, so that the controller of the next menu can claim the instance instead of
    // taking itself for a copy.
    instance = nullptr;
    engine::Destroy(gameObject());
}

void MusicController::OnDestroy() {
    engine::Log::Info("OnDisable");
    // Pairs with the subscription in Awake, so that the event keeps no handler for a destroyed
    // controller.
    gameObject()->world().sceneLoaded.Unsubscribe<&MusicController::OnSceneLoaded>(this);
}

void MusicController::Describe(engine::TypeBuilder<MusicController>& t) {
    t.Name("MusicController");
}

}  // namespace game
