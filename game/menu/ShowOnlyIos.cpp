/*
 * The platform is tested once, at start, and the whole object is deactivated, so its children go
 * dark with it.
 */
#include "game/menu/ShowOnlyIos.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"

namespace game {

void ShowOnlyIos::Start() {
    if (engine::Application::platform() == engine::RuntimePlatform::Android)
        gameObject()->SetActive(false);
}

void ShowOnlyIos::Describe(engine::TypeBuilder<ShowOnlyIos>& t) {
    t.Name("ShowOnlyIos");
}

}  // namespace game
