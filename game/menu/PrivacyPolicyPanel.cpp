/*
 * Shows a two-page notice and records the agreement when it is closed. Awake compares the stored
 * version with the running one to decide whether the panel stays, then connects the buttons and
 * selects the first page. The two Select methods switch pages by clearing both through HideAll and
 * turning one on. Each listener is kept with its token in listening_, so that OnDestroy can take
 * it off again.
 */
#include "game/menu/PrivacyPolicyPanel.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/GamePreferences.h"
#include "game/app/PreferenceKeys.h"

namespace game {

// Replaces any earlier action. An empty function is fine, as Close tests it before the call.
void PrivacyPolicyPanel::SetActionClick(std::function<void()> clickAction) {
    clickSoundAction = std::move(clickAction);
}

void PrivacyPolicyPanel::Awake() {
    // This only reports: the panel carries on with the fields it has, which is why the methods
    // below test them. linkButton is left out of the report because it may be empty on purpose.
    ReportMissingFields();
    if (links) linkPolice = links->privacyPolicy;

    // Once per version: a notice already prepared for this version goes at the end of the
    // frame, before it is drawn. An empty version matches only a stored one, so a build
    // without a version still shows the notice on its first run.
    const std::string& version = engine::Application::version();
    if (engine::PlayerPrefs::HasKey(PrefKeys::Version) &&
        engine::PlayerPrefs::GetString(PrefKeys::Version) == version) {
        // Awake does not return here, so the rest of the setup still runs on a panel about to go,
        // and OnDestroy removes the listeners added below.
        engine::Destroy(gameObject());
    }
    // The version is stored on creation and not on Close. After a run of 1.2, the next start of
    // 1.2 removes the panel, while 1.3 shows it again.
    engine::PlayerPrefs::SetString(PrefKeys::Version, version);

    Listen(linkButton, &PrivacyPolicyPanel::OpenLinkPolice);
    Listen(agreeButton, &PrivacyPolicyPanel::Close);
    Listen(close, &PrivacyPolicyPanel::Close);
    Listen(dearParentButton, &PrivacyPolicyPanel::SelectDearParent);
    Listen(privacyButton, &PrivacyPolicyPanel::SelectPrivacy);

    // Puts pages and tab colours into a known state, whatever the scene was saved with.
    SelectDearParent();
}

void PrivacyPolicyPanel::OnDestroy() {
    // The buttons may live outside the panel and outlast it.
    for (auto& [button, token] : listening_)
        if (auto* b = button.get()) b->onClick.RemoveListener(token);
    listening_.clear();
}

void PrivacyPolicyPanel::Listen(const engine::Ref<engine::Button>& button,
                                void (PrivacyPolicyPanel::*action)()) {
    engine::Button* b = button.get();
    // Optional buttons are skipped, so Awake can pass every field without testing it first.
    if (!b) return;
    engine::Ref<PrivacyPolicyPanel> self(this);
    int token = b->onClick.AddListener([self, action] {
        // The panel is looked up at click time, so a click after its destruction is ignored.
        if (PrivacyPolicyPanel* panel = self.get()) (panel->*action)();
    });
    listening_.push_back({button, token});
}

void PrivacyPolicyPanel::ReportMissingFields() const {
    std::string missing;
    auto check = [&missing](bool set, const char* name) {
        if (set) return;
        missing += missing.empty() ? "" : ", ";
        missing += name;
    };
    check(bool(agreeButton), "agreeButton");
    check(bool(close), "close");
    check(bool(privacyButton), "privacyButton");
    check(bool(dearParentButton), "dearParentButton");
    check(bool(privacySelectImage), "privacySelectImage");
    check(bool(dearParentSelectImage), "dearParentSelectImage");
    check(bool(privacyPolicy), "privacyPolicy");
    check(bool(dearParent), "dearParent");
    check(bool(links), "links");
    if (!missing.empty()) engine::Log::Error(DebugName() + ": fields not set: " + missing);
}

// Clears both pages and both tab colours, so the Select methods need only turn on their own and
// two pages never show together.
void PrivacyPolicyPanel::HideAll() {
    if (privacyPolicy) privacyPolicy->SetActive(false);
    if (dearParent) dearParent->SetActive(false);
    if (privacySelectImage) privacySelectImage->color = deselectColor;
    if (dearParentSelectImage) dearParentSelectImage->color = deselectColor;
}

void PrivacyPolicyPanel::SelectDearParent() {
    HideAll();
    if (dearParent) dearParent->SetActive(true);
    if (dearParentSelectImage) dearParentSelectImage->color = selectColor;
}

void PrivacyPolicyPanel::SelectPrivacy() {
    HideAll();
    if (privacyPolicy) privacyPolicy->SetActive(true);
    if (privacySelectImage) privacySelectImage->color = selectColor;
}

void PrivacyPolicyPanel::Close() {
    // Both the agree button and the close button end up here, so either one records the agreement.
    GamePreferences::IsAgreePolice(true);
    if (clickSoundAction) clickSoundAction();
    // The object is only deactivated; its listeners stay registered until OnDestroy.
    gameObject()->SetActive(false);
}

void PrivacyPolicyPanel::OpenLinkPolice() {
    LinkSettings::Open(linkPolice, "PrivacyPolicyPanel.OpenLinkPolice");
}

// linkPolice and clickSoundAction are not registered as fields: the first is filled in Awake, the
// second through SetActionClick.
void PrivacyPolicyPanel::Describe(engine::TypeBuilder<PrivacyPolicyPanel>& t) {
    t.Name("PrivacyPolicyPanel");
    t.Field("linkButton", &PrivacyPolicyPanel::linkButton);
    t.Field("agreeButton", &PrivacyPolicyPanel::agreeButton);
    t.Field("close", &PrivacyPolicyPanel::close);
    t.Field("privacyButton", &PrivacyPolicyPanel::privacyButton);
    t.Field("dearParentButton", &PrivacyPolicyPanel::dearParentButton);
    t.Field("privacySelectImage", &PrivacyPolicyPanel::privacySelectImage);
    t.Field("dearParentSelectImage", &PrivacyPolicyPanel::dearParentSelectImage);
    t.Field("privacyPolicy", &PrivacyPolicyPanel::privacyPolicy);
    t.Field("dearParent", &PrivacyPolicyPanel::dearParent);
    t.Field("selectColor", &PrivacyPolicyPanel::selectColor);
    t.Field("deselectColor", &PrivacyPolicyPanel::deselectColor);
    t.Field("links", &PrivacyPolicyPanel::links);
    t.Operation("SelectDearParent", &PrivacyPolicyPanel::SelectDearParent);
    t.Operation("SelectPrivacy", &PrivacyPolicyPanel::SelectPrivacy);
    t.Operation("HideAll", &PrivacyPolicyPanel::HideAll);
    t.Operation("Close", &PrivacyPolicyPanel::Close);
    t.Operation("OpenLinkPolice", &PrivacyPolicyPanel::OpenLinkPolice);
}

}  // namespace game
