#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace game {

// The sliding language panel: it comes out by itself 3.5 s after the menu comes up, goes back
// 4 s after each opening, closes when the language changes, and its toggle opens and closes
// it. Slides run on real time and end on the next whole second of it.
class LanguagePanelController : public engine::Component {
public:
    engine::Ref<engine::GameObject> backImage;
    engine::Ref<engine::Transform> openPosition;
    engine::Ref<engine::Transform> closePosition;
    engine::Ref<engine::Button> changePositionButton;

    engine::Vec3 targetPosition;
    int endTime = 0;
    int durationTime = 1;
    bool isOpen = false;
    bool isActiveAnimation = false;

    void Init();
    void ChangePosition();
    void ClickButton();
    void ClosePanel();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<LanguagePanelController>& t);

private:
    int listener_ = 0;
    bool subscribed_ = false;
};

}  // namespace game
