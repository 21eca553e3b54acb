/*
 * Slides a panel between two marker transforms. Init, ClickButton and ClosePanel only set isOpen
 * and call ChangePosition, which restarts the timers, picks the target and raises
 * isActiveAnimation; Update then moves the panel each frame until it arrives. Closing slides the
 * panel away but leaves its object active.
 */
#include "game/menu/LanguagePanelController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GamePreferences.h"

namespace game {

namespace {

// A rect transform's localPosition catches up with its anchored position (all that content
// gives) only when the rect is read.
engine::Vec3 LocalPosition(engine::Transform& transform) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&transform))
        (void)rect->anchoredPosition();
    return transform.localPosition;
}

}  // namespace

void LanguagePanelController::Start() {
    // Any ChangePosition before this fires cancels it, so an early tap or language change replaces
    // the automatic opening.
    Invoke("Init", 3.5f);
    if (auto* button = changePositionButton.get()) {
        engine::Ref<LanguagePanelController> self(this);
        listener_ = button->onClick.AddListener([self] {
            if (LanguagePanelController* panel = self.get()) panel->ClickButton();
        });
    }
    backImage->SetActive(false);
    isOpen = false;
    // A language change closes the panel through the same path as the timer, even when it is
    // already closed.
    GamePreferences::ChangeLanguage.Subscribe<&LanguagePanelController::ClosePanel>(this);
    subscribed_ = true;
}

void LanguagePanelController::OnDestroy() {
    if (subscribed_)
        GamePreferences::ChangeLanguage.Unsubscribe<&LanguagePanelController::ClosePanel>(this);
    subscribed_ = false;
    if (auto* button = changePositionButton.get(); button && listener_)
        button->onClick.RemoveListener(listener_);
    listener_ = 0;
}

void LanguagePanelController::Init() {
    isOpen = true;
    backImage->SetActive(true);
    ChangePosition();
}

void LanguagePanelController::ClickButton() {
    isOpen = !isOpen;
    ChangePosition();
}

void LanguagePanelController::ClosePanel() {
    isOpen = false;
    ChangePosition();
}

void LanguagePanelController::ChangePosition() {
    // Drops the closing timer of an earlier opening. Opened at 10 s, closed by a tap at 12 s and
    // reopened at 13 s, the panel must close at 17 s; the old timer would close it at 14 s.
    CancelInvoke();
    // Opening shows the panel even when the automatic first opening was cancelled (a toggle
    // tap or a language change in the first seconds), which would leave it hidden for good.
    if (isOpen) backImage->SetActive(true);
    // The target is read once per slide, so a marker that moves during the slide is not followed.
    targetPosition = LocalPosition(*(isOpen ? openPosition : closePosition));
    isActiveAnimation = true;
    // The cast drops the fraction, and despite its name this is the slide's start. With a duration
    // of 1, a slide begun at 10.7 s stores 10, so its factor starts near 0.7 and reaches 1 at 11.0
    // s.
    endTime = static_cast<int>(engine::Time::realtimeSinceStartup());
    if (isOpen) Invoke("ClosePanel", 4);
}

void LanguagePanelController::Update() {
    if (!isActiveAnimation) return;
    const float a = std::clamp(
        (engine::Time::realtimeSinceStartup() - static_cast<float>(endTime)) /
            static_cast<float>(durationTime),
        0.0f, 1.0f);
    engine::Transform* panel = backImage->transform();
    const engine::Vec3 current = LocalPosition(*panel);
    // The factor applies to the distance still left, not to the whole way, so the panel covers
    // more than a linear slide would: 0.5 in one frame and 0.6 in the next leave 0.5 * 0.4 = 0.2
    // of the distance. A factor of 1 lands on the target.
    const engine::Vec3 next = current + (targetPosition - current) * a;
    panel->localPosition = next;
    const engine::Vec3 left = targetPosition - next;
    // Compares the squared distance, so the slide ends once less than 0.1 units are left.
    if (left.x * left.x + left.y * left.y + left.z * left.z < 0.01f) isActiveAnimation = false;
}

void LanguagePanelController::Describe(engine::TypeBuilder<LanguagePanelController>& t) {
    t.Name("LanguagePanelController");
    t.Field("backImage", &LanguagePanelController::backImage);
    t.Field("openPosition", &LanguagePanelController::openPosition);
    t.Field("closePosition", &LanguagePanelController::closePosition);
    t.Field("changePositionButton", &LanguagePanelController::changePositionButton);
    t.Operation("Init", &LanguagePanelController::Init);
    t.Operation("ChangePosition", &LanguagePanelController::ChangePosition);
    t.Operation("ClickButton", &LanguagePanelController::ClickButton);
    t.Operation("ClosePanel", &LanguagePanelController::ClosePanel);
}

}  // namespace game
