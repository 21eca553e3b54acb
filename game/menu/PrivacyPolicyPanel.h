#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/menu/LinkSettings.h"

namespace game {

// The notice to the parents: a dear-parent page and the privacy policy, shown once per
// application version after the first splash of a run. Closing it records the agreement.
//
// The link to the policy page belongs behind a parental gate: leave `linkButton` empty, bind
// the visible link button to the gate's Open and the gate's onPassed to OpenLinkPolice. A
// `linkButton` that is set opens the page directly.
class PrivacyPolicyPanel : public engine::Component {
public:
    // Set in the editor.
    engine::Ref<engine::Button> linkButton;
    engine::Ref<engine::Button> agreeButton;
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Button> privacyButton;
    engine::Ref<engine::Button> dearParentButton;
    engine::Ref<engine::Image> privacySelectImage;
    engine::Ref<engine::Image> dearParentSelectImage;
    engine::Ref<engine::GameObject> privacyPolicy;
    engine::Ref<engine::GameObject> dearParent;
    engine::Color selectColor = engine::Color::White();
    engine::Color deselectColor = engine::Color::White();
    engine::Asset<LinkSettings> links;

    // The policy page, taken from the link settings when the panel is created.
    std::string linkPolice;
    // Played when the panel closes; may be empty.
    std::function<void()> clickSoundAction;

    void SetActionClick(std::function<void()> clickAction);

    void Awake() override;
    void OnDestroy() override;

    void SelectDearParent();
    void SelectPrivacy();
    void HideAll();
    void Close();
    void OpenLinkPolice();

    static void Describe(engine::TypeBuilder<PrivacyPolicyPanel>& t);

private:
    void Listen(const engine::Ref<engine::Button>& button, void (PrivacyPolicyPanel::*action)());
    void ReportMissingFields() const;

    struct Listening {
        engine::Ref<engine::Button> button;
        int token = 0;
    };
    std::vector<Listening> listening_;
};

}  // namespace game
