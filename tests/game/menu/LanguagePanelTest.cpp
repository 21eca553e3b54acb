// The sliding language panel, its flag buttons and the per-language pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/app/GamePreferences.h"
#include "game/menu/LanguageButton.h"
#include "game/menu/LanguagePanelController.h"
#include "game/menu/SwitchLanguage.h"
#include "tests/game/menu/MenuShellFixture.h"

namespace menu_test {
namespace {

using engine::GameObject;
using engine::Vec3;
using game::GameLanguage;
using game::GamePreferences;
using game::LanguagePanelController;
using game::Localization;

// The two rest positions differ only in y, so a slide is a vertical move of 300 units.
constexpr Vec3 kOpen{0, -400, 0};
constexpr Vec3 kClosed{0, -700, 0};

// Builds a holder with two position markers, the panel resting on the closed one, three flags on
// the panel, and a toggle outside it. The markers and the panel share a parent, so their local
// positions can be compared directly.
class LanguagePanelTest : public MenuShellTest {
protected:
    LanguagePanelTest() : MenuShellTest(0.05) {
        // Set before the flags and the controller exist, so they start with English as the current
        // language and flag 0 as the active one.
        GamePreferences::CurrentLanguage(GameLanguage::English);
        GameObject* holder = testing_support::CreateUiObject(tw, "Languages", canvas);
        testing_support::RectOf(holder)->anchorMin = {0, 0};
        testing_support::RectOf(holder)->anchorMax = {1, 1};
        GameObject* open = testing_support::CreateUiObject(tw, "Open", holder);
        testing_support::RectOf(open)->SetAnchoredPosition(kOpen.xy());
        GameObject* closed = testing_support::CreateUiObject(tw, "Closed", holder);
        testing_support::RectOf(closed)->SetAnchoredPosition(kClosed.xy());
        back = testing_support::CreateUiObject(tw, "Panel", holder);
        testing_support::RectOf(back)->sizeDelta = {1240, 180};
        testing_support::RectOf(back)->SetAnchoredPosition(kClosed.xy());
        const GameLanguage languages[] = {GameLanguage::English, GameLanguage::Russian,
                                          GameLanguage::Spanish};
        // The flags sit at x = -300, 0 and 300. Each sprite name carries the flag's index, so
        // "on2" tells both which flag it is and that it is active.
        for (int k = 0; k < 3; ++k) {
            GameObject* flag = MakeButton("Flag" + std::to_string(k), {-300.0f + 300 * k, 0}, back,
                                          {180, 124});
            auto* button = flag->AddComponent<game::LanguageButton>();
            button->gameLanguage = languages[k];
            button->activeSprite = NamedSprite("on" + std::to_string(k));
            button->deActiveSprite = NamedSprite("off" + std::to_string(k));
            flags.push_back(flag);
        }
        toggle = MakeButton("Toggle", {860, -440});
        // The controller sits on the holder and not on the panel image, because the image is
        // inactive until the first opening while the controller has to keep running.
        panel = holder->AddComponent<LanguagePanelController>();
        panel->backImage = back;
        panel->openPosition = open->transform();
        panel->closePosition = closed->transform();
        panel->changePositionButton = toggle->GetComponent<engine::Button>();
        // The slides end on whole seconds of real time: start the clock on one.
        tw.AdvanceRealTime(100);
    }

    Vec3 position() { return back->transform()->localPosition; }
    void ExpectAt(Vec3 where) {
        EXPECT_NEAR(position().x, where.x, 0.1f);
        EXPECT_NEAR(position().y, where.y, 0.1f);
    }
    // Names come in flag order: English, Russian, Spanish.
    std::vector<std::string> Sprites() {
        std::vector<std::string> names;
        for (GameObject* flag : flags) names.push_back(SpriteName(flag));
        return names;
    }
    void TapToggle() { testing_support::TapObject(tw, toggle); }

    GameObject* back = nullptr;
    GameObject* toggle = nullptr;
    std::vector<GameObject*> flags;
    LanguagePanelController* panel = nullptr;
};

// The opening falls at 3.5 s and the close at 7.5 s. The checks bracket both moments: closed at
// 3.4, open at 3.55, still open at 7.45, closed at 7.55.
TEST_F(LanguagePanelTest, UntouchedItComesOutAtThreeAndAHalfSecondsAndGoesBackFourLater) {
    tw.Frame();
    EXPECT_FALSE(back->activeSelf());
    tw.Advance(3.4);
    EXPECT_FALSE(back->activeSelf());
    tw.Advance(0.15);
    EXPECT_TRUE(back->activeSelf());
    EXPECT_TRUE(panel->isOpen);
    // A slide ends on the next whole second and so takes a second at most; 1.5 s is enough for it
    // to settle.
    tw.Advance(1.5);
    ExpectAt(kOpen);
    EXPECT_FALSE(panel->isActiveAnimation);
    tw.Advance(2.4);  // 7.45 s
    EXPECT_TRUE(panel->isOpen);
    tw.Advance(0.1);
    EXPECT_FALSE(panel->isOpen);
    tw.Advance(1.5);
    ExpectAt(kClosed);
    // Closing moves the panel away but leaves it active; it is inactive only before its first
    // opening.
    EXPECT_TRUE(back->activeSelf());
}

TEST_F(LanguagePanelTest, PickingAnotherLanguageSwitchesEveryFlagClosesThePanelThenSetsTheCode) {
    // Half a second after the automatic opening, so the panel is open and its close is still
    // pending.
    tw.Advance(4.0);
    ASSERT_TRUE(panel->isOpen);
    EXPECT_EQ(Sprites(), (std::vector<std::string>{"on0", "off1", "off2"}));
    // Both handlers write to one list, so the order between the two different events is recorded
    // too.
    std::vector<std::string> order;
    int token = 0;
    GamePreferences::ChangeLanguage.Subscribe(&token, [&] {
        order.push_back("language changed, flags " + Sprites()[2] + ", open " +
                        (panel->isOpen ? "yes" : "no"));
    });
    Localization::LanguageChanged.Subscribe(&order, [&] {
        order.push_back("code " + Localization::CurrentCode());
    });
    testing_support::TapObject(tw, flags[2]);
    GamePreferences::ChangeLanguage.Unsubscribe(&token);
    Localization::LanguageChanged.Unsubscribe(&order);

    // When the language event reaches this handler, the flags have already switched and isOpen is
    // already false, although the slide itself has yet to finish. The code changes last, so labels
    // are told after the panel has begun to close.
    EXPECT_EQ(order, (std::vector<std::string>{"language changed, flags on2, open no", "code es"}));
    EXPECT_EQ(Sprites(), (std::vector<std::string>{"off0", "off1", "on2"}));
    EXPECT_EQ(GamePreferences::CurrentLanguage(), GameLanguage::Spanish);
    tw.Advance(1.5);
    ExpectAt(kClosed);
    tw.Advance(5);  // the automatic close was cancelled: nothing opens or closes again
    ExpectAt(kClosed);
    EXPECT_FALSE(panel->isOpen);
}

// Without a language event nothing closes the panel early, so it stays open and its automatic
// close remains scheduled.
TEST_F(LanguagePanelTest, PickingTheCurrentLanguageRaisesNothingAndSetsTheSameCode) {
    tw.Advance(4.0);
    int raised = 0;
    GamePreferences::ChangeLanguage.Subscribe(&raised, [&] { ++raised; });
    testing_support::TapObject(tw, flags[0]);
    GamePreferences::ChangeLanguage.Unsubscribe(&raised);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Localization::CurrentCode(), "en");
    EXPECT_EQ(Sprites(), (std::vector<std::string>{"on0", "off1", "off2"}));
    EXPECT_TRUE(panel->isOpen);
    // 4.0 + 3.6 = 7.6 s, just past the close due at 7.5 s.
    tw.Advance(3.6);  // the close 4 s after the opening still comes
    EXPECT_FALSE(panel->isOpen);
}

// Closing by hand drops the pending automatic close, and opening by hand schedules a new one.
// After the second tap the panel is still open at 3.9 s and closed at 4.1 s.
TEST_F(LanguagePanelTest, TheToggleClosesAnOpenPanelAndOpensAClosedOneForFourSeconds) {
    tw.Advance(4.0);
    TapToggle();
    EXPECT_FALSE(panel->isOpen);
    tw.Advance(5);  // the pending close went with the tap
    ExpectAt(kClosed);
    TapToggle();
    EXPECT_TRUE(panel->isOpen);
    tw.Advance(3.9);
    EXPECT_TRUE(panel->isOpen);
    tw.Advance(0.2);
    EXPECT_FALSE(panel->isOpen);
}

// The language change at 0.5 s cancels the opening due at 3.5 s, so the panel image has never been
// made active. The toggle then has to activate it as well as move it.
TEST_F(LanguagePanelTest, OpeningBeforeTheFirstAutomaticOpeningStillShowsThePanel) {
    tw.Advance(0.5);
    game::GamePreferences::CurrentLanguage(GameLanguage::Russian);  // closes, cancels the opening
    tw.Advance(5);
    EXPECT_FALSE(panel->isOpen);
    EXPECT_FALSE(back->activeSelf());
    TapToggle();
    EXPECT_TRUE(back->activeSelf());
    tw.Advance(1.5);
    ExpectAt(kOpen);
}

// The length of a slide depends on when it starts. Begun 0.9 s into a second it has 0.1 s left,
// and its first frame covers at least 90% of the way; begun at 0.01 s it has 0.99 s left, and that
// frame covers at most 20%.
TEST_F(LanguagePanelTest, ASlideEndsOnTheNextWholeSecondOfRealTime) {
    struct Case {
        double intoTheSecond;
        float firstFrameAtLeast, firstFrameAtMost;  // share of the way covered
    };
    for (const Case& c : {Case{0.9, 0.9f, 1.0f}, Case{0.01, 0.0f, 0.2f}}) {
        SCOPED_TRACE(c.intoTheSecond);
        // Opening and closing first brings each case to the same start, the closed position. Each
        // wait of 1.2 s outlasts the longest slide.
        panel->Init();  // from wherever it is to the open position, over and over
        tw.Advance(1.2);
        panel->ClosePanel();
        tw.Advance(1.2);
        ExpectAt(kClosed);
        const double real = tw.realTime();
        // Goes to the next whole second and then the wanted part further. From 102.4 with 0.9 the
        // step is 0.6 + 0.9 = 1.5, which lands on 103.9.
        tw.AdvanceRealTime(std::ceil(real) - real + c.intoTheSecond);
        panel->Init();
        tw.Frame();
        // 0 is closed and 1 is open: at y = -550 this gives 150 / 300 = 0.5.
        const float covered = (position().y - kClosed.y) / (kOpen.y - kClosed.y);
        EXPECT_GE(covered, c.firstFrameAtLeast);
        EXPECT_LE(covered, c.firstFrameAtMost);
    }
}

TEST_F(LanguagePanelTest, APictureFollowsTheLanguage) {
    GamePreferences::CurrentLanguage(GameLanguage::German);
    GameObject* label = testing_support::CreateUiObject(tw, "Label", canvas);
    label->AddComponent<engine::Image>();
    // Kept off until all six sprites are assigned, so activation chooses from a full set. German
    // was set before the label existed, so the first picture comes from reading the current
    // language, and the later ones from following its changes.
    label->SetActive(false);
    auto* pictures = label->AddComponent<game::SwitchLanguage>();
    pictures->rus = NamedSprite("rus");
    pictures->eng = NamedSprite("eng");
    pictures->italian = NamedSprite("italian");
    pictures->spanish = NamedSprite("spanish");
    pictures->chinese = NamedSprite("chinese");
    pictures->German = NamedSprite("German");
    label->SetActive(true);
    EXPECT_EQ(SpriteName(label), "German");
    GamePreferences::CurrentLanguage(GameLanguage::Chinese);
    EXPECT_EQ(SpriteName(label), "chinese");
    GamePreferences::CurrentLanguage(GameLanguage::English);
    EXPECT_EQ(SpriteName(label), "eng");
}

}  // namespace
}  // namespace menu_test
