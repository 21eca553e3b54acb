// The privacy notice: once per application version, the two pages and their tabs, the
// agreement, and the link to the policy page.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/GamePreferences.h"
#include "game/app/PreferenceKeys.h"
#include "game/menu/PrivacyPolicyPanel.h"
#include "tests/game/menu/MenuLinksFixture.h"

namespace menu_test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using game::PrivacyPolicyPanel;
using testing_support::TapObject;

// Drives the privacy notice through real taps and frames, then checks what it stored in the
// preferences, which page and tab it shows and which links it opened. Each test builds a panel
// with MakePanel, which wires the fields while the object is inactive and then activates it,
// because activation is the moment the panel applies its version rule and its starting page. The
// built objects are kept in fixture members that the next MakePanel call overwrites, so a test
// that builds a second panel first destroys the earlier one or lets it remove itself.
constexpr Color kSelect{1, 0.8f, 0, 1};
constexpr Color kDeselect{0.5f, 0.5f, 0.5f, 1};

class PrivacyPolicyPanelTest : public MenuLinksTest {
protected:
    // The panel as the menu holds it: inactive in the scene until the menu shows it after the
    // first splash. Returns it activated (created) unless told otherwise.
    PrivacyPolicyPanel* MakePanel(bool activate = true) {
        panelObject = testing_support::CreateUiObject(tw, "AgreePolice", canvas);
        // The object has to be inactive before the component is added. Otherwise the panel would
        // be created with its fields still unset, which is the situation the test with the bare
        // object sets up on purpose.
        panelObject->SetActive(false);
        testing_support::RectOf(panelObject)->sizeDelta = {1920, 1080};
        auto* panel = panelObject->AddComponent<PrivacyPolicyPanel>();
        linkButton = MakeButton("Link", {-600, -300}, panelObject);
        agreeButton = MakeButton("Agree", {-300, -300}, panelObject);
        closeButton = MakeButton("Close", {800, 400}, panelObject);
        privacyTab = MakeButton("PrivacyTab", {300, 400}, panelObject);
        dearParentTab = MakeButton("DearParentTab", {0, 400}, panelObject);
        privacyPage = testing_support::CreateUiObject(tw, "PrivacyPolicy", panelObject);
        dearParentPage = testing_support::CreateUiObject(tw, "DearParent", panelObject);
        panel->linkButton = linkButton->GetComponent<engine::Button>();
        panel->agreeButton = agreeButton->GetComponent<engine::Button>();
        panel->close = closeButton->GetComponent<engine::Button>();
        panel->privacyButton = privacyTab->GetComponent<engine::Button>();
        panel->dearParentButton = dearParentTab->GetComponent<engine::Button>();
        panel->privacySelectImage = privacyTab->GetComponent<engine::Image>();
        panel->dearParentSelectImage = dearParentTab->GetComponent<engine::Image>();
        panel->privacyPolicy = privacyPage;
        panel->dearParent = dearParentPage;
        panel->selectColor = kSelect;
        panel->deselectColor = kDeselect;
        panel->links = ShippedLinks();
        // The counter belongs to the fixture, so it carries on across panels made in the same
        // test; a loop that expects one click must set it back to zero.
        panel->SetActionClick([this] { ++clicks; });
        if (activate) panelObject->SetActive(true);
        return panel;
    }
    Color TintOf(GameObject* tab) const { return tab->GetComponent<engine::Image>()->color; }

    GameObject* panelObject = nullptr;
    GameObject* linkButton = nullptr;
    GameObject* agreeButton = nullptr;
    GameObject* closeButton = nullptr;
    GameObject* privacyTab = nullptr;
    GameObject* dearParentTab = nullptr;
    GameObject* privacyPage = nullptr;
    GameObject* dearParentPage = nullptr;
    // Number of times the panel has run its click action, through the lambda set in MakePanel.
    int clicks = 0;
};

TEST_F(PrivacyPolicyPanelTest, ShowsOncePerApplicationVersion) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // "version" before the run
        std::string version;                // the application's
        bool shows;
    };
    // The rule compares for equality and not for order: with "2.0" stored, running "1.9" shows the
    // notice again just as an upgrade from "1.9" to "2.0" does. An empty version is a value like
    // the others, so a missing key shows the notice while a stored empty text suppresses it.
    const std::vector<Case> cases = {
        {"first run after installing", std::nullopt, "2.0", true},
        {"first run of a new version", std::string("1.9"), "2.0", true},
        {"second run of the same version", std::string("2.0"), "2.0", false},
        {"a build without a version, first run", std::nullopt, "", true},
        {"a build without a version, second run", std::string(""), "", false},
        {"an older version installed over a newer", std::string("2.0"), "1.9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.store.DeleteAll();
        engine::Application::SetVersion(c.version);
        // Must come before MakePanel, because the stored text is compared and replaced during
        // activation. With no value the key stays absent, as after an installation.
        if (c.stored) PlayerPrefs::SetString(game::PrefKeys::Version, *c.stored);

        MakePanel();
        // The Ref turns empty once the object is destroyed, whereas panelObject would be left
        // pointing at a dead object, so the checks after the frame use the Ref.
        engine::Ref<GameObject> created = panelObject;
        // No frame has run yet, so this shows that the version is written during activation,
        // whether or not the panel goes on to stay.
        EXPECT_EQ(PlayerPrefs::GetString(game::PrefKeys::Version), c.version);
        // GetString gives an empty text for an absent key too, so in the cases with an empty
        // version the comparison above would pass without anything being stored.
        EXPECT_TRUE(PlayerPrefs::HasKey(game::PrefKeys::Version));
        // Either way the panel is made ready; the version rule only removes it.
        EXPECT_TRUE(dearParentPage->activeSelf());
        tw.Frame();
        EXPECT_EQ(bool(created), c.shows) << "gone by the end of the frame it was created in";
        // A panel that was shown would otherwise live on into the next case, beside the new one
        // and with buttons at the same positions. The frame that follows completes the removal.
        if (created) tw->Destroy(created.get());
        tw.Frame();
    }
}

TEST_F(PrivacyPolicyPanelTest, OpensOnTheDearParentPageAndTheTabsSwitchPages) {
    MakePanel();
    tw.Frame();
    EXPECT_TRUE(dearParentPage->activeSelf());
    EXPECT_FALSE(privacyPage->activeSelf());
    EXPECT_EQ(TintOf(dearParentTab), kSelect);
    EXPECT_EQ(TintOf(privacyTab), kDeselect);

    ASSERT_TRUE(TapObject(tw, privacyTab));
    EXPECT_TRUE(privacyPage->activeSelf());
    EXPECT_FALSE(dearParentPage->activeSelf());
    EXPECT_EQ(TintOf(privacyTab), kSelect);
    EXPECT_EQ(TintOf(dearParentTab), kDeselect);

    ASSERT_TRUE(TapObject(tw, dearParentTab));
    EXPECT_TRUE(dearParentPage->activeSelf());
    EXPECT_FALSE(privacyPage->activeSelf());
    EXPECT_EQ(TintOf(dearParentTab), kSelect);
    EXPECT_EQ(TintOf(privacyTab), kDeselect);
    EXPECT_TRUE(Opened().empty());
    EXPECT_FALSE(game::GamePreferences::IsAgreePolice()) << "switching pages is no agreement";
}

TEST_F(PrivacyPolicyPanelTest, AgreeingOrClosingRecordsTheAgreementClicksOnceAndHides) {
    for (const char* which : {"Agree", "Close"}) {
        SCOPED_TRACE(which);
        run.store.DeleteAll();
        // DeleteAll resets the stored agreement but not this member, which still holds 1 from the
        // "Agree" pass when the "Close" pass begins.
        clicks = 0;
        MakePanel();
        tw.Frame();
        ASSERT_FALSE(game::GamePreferences::IsAgreePolice());
        // The conversion to std::string makes this a comparison of text; two character pointers
        // would be compared by address.
        ASSERT_TRUE(TapObject(tw, std::string(which) == "Agree" ? agreeButton : closeButton));
        EXPECT_TRUE(game::GamePreferences::IsAgreePolice());
        EXPECT_EQ(PlayerPrefs::GetInt(game::PrefKeys::AgreePolice), 1) << "stored";
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(panelObject->activeSelf());
        tw->Destroy(panelObject);
        tw.Frame();
    }
}

TEST_F(PrivacyPolicyPanelTest, ClosingWithoutAClickActionStillHides) {
    PrivacyPolicyPanel* panel = MakePanel();
    // Takes away the action that MakePanel set, so Close has nothing to call and must still record
    // the agreement and hide the panel.
    panel->SetActionClick(nullptr);
    panel->Close();
    EXPECT_TRUE(game::GamePreferences::IsAgreePolice());
    EXPECT_FALSE(panelObject->activeSelf());
}

TEST_F(PrivacyPolicyPanelTest, LeftWithoutAgreeingItStaysAwayForTheVersion) {
    MakePanel();
    tw.Frame();
    tw->Destroy(panelObject);  // the run ends with the notice open
    tw.Frame();

    MakePanel();
    engine::Ref<GameObject> second = panelObject;
    tw.Frame();
    // The first panel stored the version when it was activated, so the second finds a match and
    // removes itself. The agreement is still missing, which shows that the version alone decides
    // whether the notice appears.
    EXPECT_FALSE(second);
    EXPECT_FALSE(game::GamePreferences::IsAgreePolice());
}

TEST_F(PrivacyPolicyPanelTest, TheLinkButtonOpensThePolicyPageFromTheLinkSettings) {
    PrivacyPolicyPanel* panel = MakePanel();
    // The address is copied from the link settings during activation, before a frame has run.
    EXPECT_EQ(panel->linkPolice, ShippedLinks()->privacyPolicy);
    ASSERT_TRUE(TapObject(tw, linkButton));
    EXPECT_EQ(Opened(), std::vector<std::string>{ShippedLinks()->privacyPolicy});
    EXPECT_TRUE(panelObject->activeSelf()) << "the notice stays for the parent to agree";
}

TEST_F(PrivacyPolicyPanelTest, WithoutLinkButtonOnlyTheOperationOpensThePage) {
    // Left inactive so that the field can be cleared before the panel is created, the way a scene
    // without the button would present it.
    PrivacyPolicyPanel* panel = MakePanel(false);
    panel->linkButton = nullptr;  // a parental gate stands in front of the link instead
    panelObject->SetActive(true);
    // The tap does reach the button object, so the empty list after it means that nothing on the
    // panel reacted, not that the tap missed.
    ASSERT_TRUE(TapObject(tw, linkButton));
    EXPECT_TRUE(Opened().empty());
    panel->CallOperation("OpenLinkPolice");
    EXPECT_EQ(Opened(), std::vector<std::string>{ShippedLinks()->privacyPolicy});
}

TEST_F(PrivacyPolicyPanelTest, MissingFieldsAreNamedAndNothingBreaks) {
    GameObject* object = testing_support::CreateUiObject(tw, "Bare", canvas);
    object->SetActive(false);
    auto* panel = object->AddComponent<PrivacyPolicyPanel>();
    object->SetActive(true);
    // linkButton is unset here as well but is not in the expected text, because a panel may do
    // without it. The names are matched as one string, so their order counts.
    EXPECT_TRUE(
        tw.log().Contains("fields not set: agreeButton, close, privacyButton, "
                          "dearParentButton, privacySelectImage, "
                          "dearParentSelectImage, privacyPolicy, dearParent, links"));
    // Switching pages must cope with pages and tab images that are all null.
    panel->SelectPrivacy();
    panel->OpenLinkPolice();
    EXPECT_TRUE(tw.log().Contains("PrivacyPolicyPanel.OpenLinkPolice: no link to open"));
    EXPECT_TRUE(Opened().empty());
    panel->Close();
    EXPECT_FALSE(object->activeSelf());
}

}  // namespace
}  // namespace menu_test
