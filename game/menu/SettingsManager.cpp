/*
 * Keeps a single settings object alive across scene loads and fades its image in once. Start
 * settles which instance survives, and only that one launches the Starting coroutine.
 */
#include "game/menu/SettingsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

engine::PerRunRef<SettingsManager> SettingsManager::Instance;

void SettingsManager::Start() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        // Returning here keeps a duplicate from replacing Instance or starting a second fade.
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    StartCoroutine(Starting());
}

engine::Routine SettingsManager::Starting() {
    _settingsImage->color = engine::Color(1, 1, 1, 0);
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(3);
    // Alpha grows by the length of each fixed step, so the fade lasts about one second: with steps
    // of 0.02, around fifty of them.
    while (_settingsImage->color.a < 1.0f) {
        co_await engine::WaitForFixedUpdate();
        const float alpha = _settingsImage->color.a + engine::Time::fixedDeltaTime();
        _settingsImage->color = engine::Color(1, 1, 1, alpha);
    }
}

void SettingsManager::Describe(engine::TypeBuilder<SettingsManager>& t) {
    t.Name("SettingsManager");
    t.Field("_settingsImage", &SettingsManager::_settingsImage);
}

}  // namespace game
