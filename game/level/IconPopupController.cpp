#include "game/level/IconPopupController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/level/Level.h"

namespace game {

namespace {
// The flight ends this far above the icon's row, in the popup's space.
constexpr float kLandingRise = 150;
}  // namespace

void IconPopupController::Init(engine::Asset<engine::Sprite> sprite, engine::Transform* targetIcon,
                               AnimalObject* animalObject) {
    currentSprite = std::move(sprite);
    currentTargetIcon = targetIcon;
    item = animalObject;
    level_ = engine::FindObjectOfType<Level>();
    if (auto* button = skipButton.get()) {
        // The button may outlive this popup (a template pointing outside itself): the
        // listener holds the popup weakly.
        engine::Ref<IconPopupController> self(this);
        button->onClick.AddListener([self] {
            if (auto* popup = self.get()) popup->Hide();
        });
    }
}

void IconPopupController::Hide() {
    if (isAnimation) return;
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Start");
}

void IconPopupController::StartAnimPopUp() {
    isAnimation = true;
}

void IconPopupController::Update() {
    auto* target = currentTargetIcon.get();
    if (!isAnimation || !target) {
        counter = 0;
        return;
    }
    // The level found at Init, while it is on show: searching the scene every frame of the
    // flight finds the same one.
    Level* level = level_.get();
    if (!level || !level->gameObject()->activeInHierarchy())
        level = engine::FindObjectOfType<Level>();
    auto* panel = level ? level->Panel.get() : nullptr;
    if (!panel) return;

    const engine::Vec3 panelAt = panel->transform()->localPosition;
    const engine::Vec3 goal{panelAt.x + target->localPosition.x,
                            panelAt.y + target->position().y + kLandingRise, 0};
    const float dt = engine::Time::deltaTime();
    counter += dt;

    engine::Transform* self = transform();
    const engine::Vec3 at = self->localPosition;
    const float distance = engine::Vec3::Distance(at, goal);
    // Covers the remaining distance in the remaining part of one second.
    const float step = dt * distance / (1 - counter);
    if (distance == 0 || counter >= 1 || step >= distance)
        self->localPosition = goal;
    else
        self->localPosition = at + (goal - at) / distance * step;
}

void IconPopupController::DestroyPopUp() {
    isAnimation = false;
    if (item && level_) {
        item->IsShown = true;
        if (auto* icon = currentTargetIcon.get()) {
            if (auto* image = icon->GetComponent<engine::Image>())
                image->sprite = item->AnimalSprite;
            if (auto* animator = icon->GetComponent<engine::Animator>())
                animator->SetTrigger("Start");
        }
    }
    engine::Destroy(gameObject());
}

void IconPopupController::Describe(engine::TypeBuilder<IconPopupController>& t) {
    t.Name("IconPopupController");
    t.Field("skipButton", &IconPopupController::skipButton);
    t.Operation("Hide", &IconPopupController::Hide);
    t.Operation("StartAnimPopUp", &IconPopupController::StartAnimPopUp);
    t.Operation("DestroyPopUp", &IconPopupController::DestroyPopUp);
}

}  // namespace game
