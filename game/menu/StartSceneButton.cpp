/*
 * Start puts a listener on the Button of the same object and keeps its id; a click then passes
 * through OnLoadButtonClick to the menu with the scene type set in content, and OnDestroy takes
 * the listener off again.
 */
#include "game/menu/StartSceneButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace game {

void StartSceneButton::Start() {
    auto* button = gameObject()->GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error(DebugName() + ": no Button to listen to");
        return;
    }
    // The listener holds a Ref instead of a bare this, so it can test for the component before
    // calling it.
    engine::Ref<StartSceneButton> self(this);
    listener_ = button->onClick.AddListener([self] {
        if (StartSceneButton* b = self.get()) b->OnLoadButtonClick();
    });
}

void StartSceneButton::OnDestroy() {
    // Zero stands for no listener, as when Start found no Button.
    if (!listener_) return;
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->onClick.RemoveListener(listener_);
    listener_ = 0;
}

void StartSceneButton::OnLoadButtonClick() { _menu->OnStartLevel(_sceneType); }

void StartSceneButton::Describe(engine::TypeBuilder<StartSceneButton>& t) {
    t.Name("StartSceneButton");
    t.Field("_sceneType", &StartSceneButton::_sceneType);
    t.Field("_menu", &StartSceneButton::_menu);
    t.Operation("OnLoadButtonClick", &StartSceneButton::OnLoadButtonClick);
}

}  // namespace game
