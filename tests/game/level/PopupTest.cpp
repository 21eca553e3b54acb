#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "game/guide/PomsyGameController.h"
#include "game/level/AnimalClick.h"
#include "game/level/IconPopupController.h"
#include "game/level/MiniGame.h"
#include "tests/game/level/LevelTestKit.h"

using engine::Vec2;
using engine::Vec3;
using game::IconPopupController;
using game::Level;
using level_test::LevelWorld;
using level_test::SpriteOf;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The state of the open popup's animator ("Shown", "Close"), or "" when no popup is open.
std::string PopupState(Level& level) {
    IconPopupController* popup = level.currentIconPopupController.get();
    if (!popup) return "";
    return popup->GetComponent<engine::Animator>()->CurrentStateName();
}

// The same for a popup the test holds on to (the level lets go of it as it starts closing).
std::string StateOf(const engine::Ref<IconPopupController>& popup) {
    if (!popup) return "(gone)";
    return popup->GetComponent<engine::Animator>()->CurrentStateName();
}

// Expects `at` within the frames that follow `due`.
void ExpectAtFrameAfter(double at, double due, int frames, const char* what) {
    EXPECT_GE(at, due - 1e-6) << what;
    EXPECT_LE(at, due + frames * kFrame + 1e-6) << what;
}

engine::AudioSource* SourceOf(LevelWorld& w, const std::string& finder) {
    return w.Find(finder)->GetComponent<game::AnimalClick>()->source.get();
}

TEST(PopupTest, ShutterThenNameThenClosingThenTheItemsOwnSound) {
    LevelWorld w;
    Level& level = w.Open(1);
    w.audio().ClearEvents();
    ASSERT_TRUE(w.Tap("Level/Cow"));
    const double t0 = w.now();
    const engine::Ref<IconPopupController> popup = level.currentIconPopupController;

    ASSERT_EQ(w.OneShotTimes("shutter").size(), 1u);
    EXPECT_DOUBLE_EQ(w.OneShotTimes("shutter")[0], t0);
    EXPECT_EQ(StateOf(popup), "Shown");
    EXPECT_TRUE(level.PanelItems[0].IsShown) << "found from the tap on";

    ASSERT_TRUE(w.RunUntil([&] { return StateOf(popup) == "Close"; }, 3));
    const double closing = w.now();
    // The shutter is 0.5 s, the name 1.2 s: closing at 0.5 + 1.2 + 0.2 = 1.9 s.
    ExpectAtFrameAfter(closing, t0 + 1.9, 2, "closing");
    w.tw.Advance(0.1);

    const auto name = w.audio().EventsOf(engine::AudioEvent::Kind::OneShot, "cow_name");
    ASSERT_EQ(name.size(), 1u);
    ExpectAtFrameAfter(name[0].time, t0 + 0.5, 1, "name");
    EXPECT_EQ(name[0].object, "Canvas/Level/Cow");
    EXPECT_EQ(name[0].group, "Mixer/English");
    const auto own = w.OneShotTimes("cow_moo");
    ASSERT_EQ(own.size(), 1u);
    ExpectAtFrameAfter(own[0], t0 + 1.9, 1, "own sound");
    EXPECT_TRUE(w.Errors().empty()) << ::testing::PrintToString(w.Errors());
}

TEST(PopupTest, AFinderWithoutClipsGetsTheShutterAndClosesAfterOneSecond) {
    LevelWorld w;
    Level& level = w.Open(1);
    w.Find("Level/Hen")->GetComponent<game::AnimalClick>()->playClipsEng.clear();
    w.audio().ClearEvents();
    ASSERT_TRUE(w.Tap("Level/Hen"));
    const double t0 = w.now();
    const engine::Ref<IconPopupController> popup = level.currentIconPopupController;

    ASSERT_TRUE(w.RunUntil([&] { return StateOf(popup) == "Close"; }, 3));
    ExpectAtFrameAfter(w.now(), t0 + 1.0, 1, "closing");
    EXPECT_EQ(w.OneShotTimes("shutter").size(), 1u);
    EXPECT_TRUE(w.OneShotTimes("hen_name").empty());
}

TEST(PopupTest, TheFoundItemFliesIntoThePanelAndItsIconTurnsColoured) {
    LevelWorld w;
    Level& level = w.Open(1);
    ASSERT_TRUE(w.Tap("Level/Cow"));
    engine::Ref<IconPopupController> popup = level.currentIconPopupController;
    ASSERT_TRUE(popup);

    ASSERT_TRUE(w.RunUntil([&] { return !popup; }, 5));
    engine::GameObject* icon = level.PanelItems[0].CreatedObject.get();
    EXPECT_EQ(SpriteOf(icon), "cow");
    w.tw.Frame();
    EXPECT_EQ(icon->GetComponent<engine::Animator>()->CurrentStateName(), "Found");
    EXPECT_FALSE(level.currentIconPopupController);
    // Only the template is left, inactive.
    EXPECT_EQ(w.tw->FindObjectsOfType<IconPopupController>(true).size(), 1u);
    EXPECT_FALSE(level.IconPopupController->gameObject()->activeSelf());
    // The found finder no longer reacts: its button is gone; the panel's other icons stay grey.
    EXPECT_EQ(w.Find("Level/Cow")->GetComponent<engine::Button>(), nullptr);
    EXPECT_EQ(SpriteOf(level.PanelItems[1].CreatedObject.get()), "hen_grey");
}

TEST(PopupTest, ThePopupTakesItsShareOfTheLevelsHeightAndATilt) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        LevelWorld w;
        Level& level = w.Open(1);
        level.transform()->localEulerAngles.z = 10;  // the clone turns with its parent
        engine::Random::InitState(seed);
        level.OnAnimalClick("Cow", true, {}, level.source.get());

        IconPopupController* popup = level.currentIconPopupController.get();
        ASSERT_NE(popup, nullptr);
        engine::GameObject* clone = popup->gameObject();
        EXPECT_NE(clone, level.IconPopupController->gameObject());
        EXPECT_EQ(clone->parent(), level.IconPopupController->gameObject()->parent());
        EXPECT_TRUE(clone->activeInHierarchy());
        EXPECT_EQ(SpriteOf(clone), "picture");
        EXPECT_EQ(popup->currentSprite, level.PanelItems[0].Icon);
        EXPECT_EQ(popup->item, &level.PanelItems[0]);
        EXPECT_EQ(popup->currentTargetIcon.get(), level.PanelItems[0].CreatedObject->transform());

        const float s = 1080.0f / 600.0f / 1.64f;
        EXPECT_FLOAT_EQ(clone->transform()->localScale.x, s);
        EXPECT_FLOAT_EQ(clone->transform()->localScale.y, s);
        EXPECT_FLOAT_EQ(clone->transform()->localScale.z, s);
        const float tilt = clone->transform()->rotationZ() - 10;
        EXPECT_NEAR(tilt, std::round(tilt), 1e-3);
        EXPECT_GE(std::round(tilt), -20);
        EXPECT_LE(std::round(tilt), 19);
    }
}

TEST(PopupTest, ATapWhileAPopupIsOpenOnlyClosesIt) {
    LevelWorld w;
    Level& level = w.Open(1);
    ASSERT_TRUE(w.Tap("Level/Cow"));
    w.tw.Advance(0.3);
    ASSERT_TRUE(w.Tap("Level/Hen"));
    w.tw.Frame();

    EXPECT_EQ(PopupState(level), "") << "the level no longer holds the closing popup";
    EXPECT_FALSE(level.PanelItems[1].IsShown);
    EXPECT_NE(w.Find("Level/Hen")->GetComponent<engine::Button>(), nullptr);
    EXPECT_EQ(w.OneShotTimes("shutter").size(), 1u);
    // The closing popup is on its way to the panel.
    auto popups = w.tw->FindObjectsOfType<IconPopupController>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->GetComponent<engine::Animator>()->CurrentStateName(), "Close");

    // The next tap finds.
    ASSERT_TRUE(w.Tap("Level/Hen"));
    EXPECT_TRUE(level.PanelItems[1].IsShown);
    EXPECT_EQ(w.OneShotTimes("shutter").size(), 2u);
}

TEST(PopupTest, AnEarlyClosedPopupsTimerLeavesTheNextFindsPopupAlone) {
    LevelWorld w;
    Level& level = w.Open(1);
    ASSERT_TRUE(w.Tap("Level/Cow"));  // closes by itself at 1.9 s
    const double t0 = w.now();
    w.tw.Advance(0.3);
    ASSERT_TRUE(w.Tap("Level/Hen"));  // closes the cow's popup
    w.tw.Frame();
    ASSERT_TRUE(w.Tap("Level/Hen"));  // finds the hen: its popup closes at +0.5 + 1.0 + 0.2 s
    const double t1 = w.now();
    const engine::Ref<IconPopupController> hens = level.currentIconPopupController;
    ASSERT_LT(t1 + 1.7, t0 + 1.9 + 1.0);

    w.tw.Advance(t0 + 1.9 + 0.1 - w.now());
    EXPECT_EQ(StateOf(hens), "Shown") << "the cow's timer must not close the hen's popup";
    ASSERT_TRUE(w.RunUntil([&] { return StateOf(hens) != "Shown"; }, 2));
    EXPECT_GE(w.now(), t1 + 1.7 - 1e-6);
}

TEST(PopupTest, HidePopupSilencesTheFindAndClosesThePopup) {
    LevelWorld w;
    Level& level = w.Open(1);
    ASSERT_TRUE(w.Tap("Level/Cow"));
    w.tw.Advance(0.7);  // the name is being spoken
    ASSERT_EQ(w.OneShotTimes("cow_name").size(), 1u);
    level.HidePopup();
    EXPECT_EQ(w.audio().EventsOf(engine::AudioEvent::Kind::Stop, "cow_name").size(), 1u);
    w.tw.Frame();
    EXPECT_FALSE(level.currentIconPopupController);
    EXPECT_FALSE(level.CurrentSource);
    EXPECT_FALSE(level._currentIcon);
    EXPECT_FALSE(level.CurrentCoroutine);
    EXPECT_EQ(w.tw->FindObjectOfType<IconPopupController>()
                  ->GetComponent<engine::Animator>()
                  ->CurrentStateName(),
              "Close");
    // Nothing more of that find is heard.
    w.tw.Advance(2);
    EXPECT_TRUE(w.OneShotTimes("cow_moo").empty());
}

TEST(PopupTest, StaybtnFindsTheItemAndKeepsEveryTapButton) {
    LevelWorld w;
    Level& level = w.Open(1);
    level.OnAnimalClick("Cow.staybtn", true, {}, level.source.get());
    w.tw.Frame();
    EXPECT_TRUE(level.PanelItems[0].IsShown);
    EXPECT_NE(w.Find("Level/Cow")->GetComponent<engine::Button>(), nullptr);

    // Only the text before the first ".staybtn" names the item.
    w.tw.Advance(1.1);
    level.OnAnimalClick("Hen.staybtn.staybtn", true, {}, level.source.get());
    EXPECT_TRUE(level.PanelItems[1].IsShown);

    // The duck's finder swaps drawing orders and reports the name with the suffix.
    w.tw.Advance(1.1);
    ASSERT_TRUE(w.Tap("Level/Duck"));
    EXPECT_TRUE(level.PanelItems[2].IsShown);
    w.tw.Frame();
    EXPECT_NE(w.Find("Level/Duck")->GetComponent<engine::Button>(), nullptr);
}

TEST(PopupTest, ButtonsGoOnlyForFindersThatAskForIt) {
    LevelWorld w;
    Level& level = w.Open(1);
    // A second finder of the cow, which shares the item; and an unrelated one.
    engine::GameObject* cow = w.Find("Level/Cow");
    engine::GameObject* twin = engine::Instantiate(*cow, cow->parent());
    ASSERT_TRUE(w.Tap("Level/Cat"));  // IsRemoButtonAfterClick off
    w.tw.Advance(2.5);
    level.OnAnimalClick("Cow", true, {}, SourceOf(w, "Level/Cow"));
    w.tw.Frame();
    EXPECT_EQ(cow->GetComponent<engine::Button>(), nullptr);
    EXPECT_EQ(twin->GetComponent<engine::Button>(), nullptr);
    EXPECT_NE(w.Find("Level/Cat")->GetComponent<engine::Button>(), nullptr);
    EXPECT_NE(w.Find("Level/Hen")->GetComponent<engine::Button>(), nullptr);
    EXPECT_TRUE(level.PanelItems[3].IsShown);

    // A found finder that kept its button gets no popup and no shutter from the level.
    w.tw.Advance(1.1);
    w.audio().ClearEvents();
    ASSERT_TRUE(w.Tap("Level/Cat"));
    EXPECT_FALSE(level.currentIconPopupController);
    EXPECT_TRUE(w.OneShotTimes("shutter").empty());
    EXPECT_EQ(w.OneShotTimes("cat_meow").size(), 1u) << "the finder replays the item's sound";
}

TEST(PopupTest, HasShowItemComparesWholeNamesInTheCurrentList) {
    LevelWorld w;
    Level& level = w.Open(1);
    EXPECT_FALSE(level.HasShowItem("Cow"));
    level.OnAnimalClick("Cow", true, {}, level.source.get());
    EXPECT_TRUE(level.HasShowItem("Cow"));
    EXPECT_FALSE(level.HasShowItem("cow"));
    EXPECT_FALSE(level.HasShowItem("Cow.staybtn"));
    EXPECT_FALSE(level.HasShowItem("Nobody"));
    EXPECT_FALSE(level.HasShowItem("Owl")) << "the group is not the current list yet";
}

// ---- the flight -------------------------------------------------------------------------

// A popup of the cow's find whose flight the test drives: its animator is off, so neither the
// closing animation nor its events interfere.
IconPopupController& FlyingPopup(LevelWorld& w, Level& level) {
    level.OnAnimalClick("Cow", true, {}, level.source.get());
    IconPopupController* popup = level.currentIconPopupController.get();
    popup->GetComponent<engine::Animator>()->SetEnabled(false);
    w.tw.Frame();
    popup->StartAnimPopUp();
    return *popup;
}

// The panel sits at (0, -450) in the level; the cow's icon at x = -862, 97 units above the
// bottom of the canvas.
const Vec3 kCowTarget{-862, -450 + 97 + 150, 0};

TEST(PopupTest, TheFlightArrivesAfterOneSecondOnAStraightLineAndStays) {
    LevelWorld w;
    Level& level = w.Open(1);
    IconPopupController& popup = FlyingPopup(w, level);
    engine::Transform* t = popup.transform();
    const Vec3 start = t->localPosition;
    ASSERT_GT(Vec3::Distance(start, kCowTarget), 100);

    double last = Vec3::Distance(start, kCowTarget);
    int frames = 0;
    while (t->localPosition != kCowTarget && frames < 120) {
        w.tw.Frame();
        ++frames;
        const Vec3 at = t->localPosition;
        const double left = Vec3::Distance(at, kCowTarget);
        EXPECT_LE(left, last + 1e-3);
        last = left;
        // On the line from the start to the target.
        const Vec3 a = at - start, b = kCowTarget - start;
        EXPECT_NEAR(a.x * b.y - a.y * b.x, 0, 1e-2 * b.Length() * b.Length());
    }
    EXPECT_EQ(t->localPosition, kCowTarget);
    EXPECT_NEAR(popup.counter, 1.0, 2 * kFrame);
    EXPECT_GE(frames, 58);
    w.tw.Frames(10);
    EXPECT_EQ(t->localPosition, kCowTarget);
}

TEST(PopupTest, AFrameLongerThanTheRemainingFlightLandsExactlyOnTheTarget) {
    LevelWorld w;
    Level& level = w.Open(1);
    IconPopupController& popup = FlyingPopup(w, level);
    w.tw.Advance(0.5);
    ASSERT_LT(popup.counter, 0.6f);
    ASSERT_NE(popup.transform()->localPosition, kCowTarget);
    w.tw.Frame(0.3);  // covers 1.5 times the distance left at this speed
    EXPECT_LT(popup.counter, 1.0f);
    EXPECT_EQ(popup.transform()->localPosition, kCowTarget);
    w.tw.Frame();
    EXPECT_EQ(popup.transform()->localPosition, kCowTarget);
}

TEST(PopupTest, ThePopupWaitsWithoutFlyingAndHideIsIgnoredInFlight) {
    LevelWorld w;
    Level& level = w.Open(1);
    level.OnAnimalClick("Cow", true, {}, level.source.get());
    IconPopupController* popup = level.currentIconPopupController.get();
    const Vec3 start = popup->transform()->localPosition;
    w.tw.Advance(0.1);
    EXPECT_EQ(popup->transform()->localPosition, start);
    EXPECT_EQ(popup->counter, 0);

    popup->StartAnimPopUp();
    auto* animator = popup->GetComponent<engine::Animator>();
    popup->Hide();
    w.tw.Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Shown") << "no closing animation while flying";
}

TEST(PopupTest, DestroyPopUpFinishesTheFindAndTheLevelSeesNoPopupAtOnce) {
    LevelWorld w;
    Level& level = w.Open(1);
    level.OnAnimalClick("Cow", true, {}, level.source.get());
    IconPopupController* popup = level.currentIconPopupController.get();
    level.PanelItems[0].IsShown = false;  // DestroyPopUp marks it found again
    popup->DestroyPopUp();
    EXPECT_FALSE(level.CheckImage());
    EXPECT_TRUE(level.PanelItems[0].IsShown);
    EXPECT_EQ(SpriteOf(level.PanelItems[0].CreatedObject.get()), "cow");
    EXPECT_FALSE(popup->isAnimation);
    engine::Ref<IconPopupController> gone(popup);
    w.tw.Frame();
    EXPECT_FALSE(gone);
    EXPECT_EQ(
        level.PanelItems[0].CreatedObject->GetComponent<engine::Animator>()->CurrentStateName(),
        "Found");
}

TEST(PopupTest, TheSkipButtonClosesThePopup) {
    LevelWorld w;
    Level& level = w.Open(1);
    ASSERT_TRUE(w.Tap("Level/Cow"));
    w.tw.Frame();
    ASSERT_TRUE(testing_support::TapObject(w.tw, level.currentIconPopupController->gameObject()));
    EXPECT_EQ(PopupState(level), "Close");
}

// ---- counting ---------------------------------------------------------------------------

// A level whose first set is n items without clips, and no groups.
Level& OpenWithItems(LevelWorld& w, int n) {
    w.prepare = [n](Level& level) {
        level.PanelItems.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            level.PanelItems[static_cast<std::size_t>(i)].AnimalName = "I" + std::to_string(i);
        level.CategorizedAnimals.clear();
    };
    Level& level = w.Open(3);
    // No idle prompt in the middle of the count.
    game::PomsyGameController::Instance->waitSeconds = 1e6f;
    return level;
}

// A tap that gets past the open-popup check, then time for the popup to close and for the
// guide to speak (it logs its prompt a second after it was asked for).
void Report(LevelWorld& w, Level& level, const std::string& name) {
    ASSERT_FALSE(level.currentIconPopupController) << "a popup would eat the tap";
    level.OnAnimalClick(name, true, {}, level.source.get());
    w.tw.Advance(1.1);
}

TEST(PopupTest, TheHalfWayPromptComesWhileExactlyHalfRemains) {
    struct Case {
        int items;
        int promptAfter;  // finds
    };
    for (Case c : {Case{10, 5}, Case{7, 4}, Case{2, 1}}) {
        SCOPED_TRACE(std::to_string(c.items) + " items");
        LevelWorld w;
        Level& level = OpenWithItems(w, c.items);
        for (int i = 0; i < c.promptAfter - 1; ++i) Report(w, level, "I" + std::to_string(i));
        EXPECT_EQ(w.WayPrompts(), 0);
        Report(w, level, "I" + std::to_string(c.promptAfter - 1));
        EXPECT_EQ(w.WayPrompts(), 1);
        // Again on every tap while half remains: a found item, an unknown name.
        Report(w, level, "I0");
        Report(w, level, "Nobody");
        EXPECT_EQ(w.WayPrompts(), 3);
        Report(w, level, "I" + std::to_string(c.promptAfter));
        EXPECT_EQ(w.WayPrompts(), 3);
    }
}

TEST(PopupTest, ASingleItemReachesHalfWayAndCompletesTheSet) {
    LevelWorld w;
    Level& level = OpenWithItems(w, 1);
    Report(w, level, "I0");
    EXPECT_EQ(w.tw.log().Count("Next level - Level4"), 1);
    EXPECT_TRUE(level._EndLevel);
    // The applause of the end cuts the half-way prompt off before it speaks.
    w.tw.Advance(1);
    EXPECT_EQ(w.Applause(), 1);
    // After the end nothing prompts or completes again.
    Report(w, level, "I0");
    w.tw.Advance(1);
    EXPECT_EQ(w.WayPrompts(), 0);
    EXPECT_EQ(w.tw.log().Count("Next level - Level4"), 1);
}

TEST(PopupTest, ASingleItemBeforeAMiniGameGivesTheHalfWayPromptOnce) {
    LevelWorld w;
    Level& level = OpenWithItems(w, 1);
    level._isThereMiniGame = true;
    level._miniGameManager = level.gameObject()->AddComponent<game::MiniGame>();
    Report(w, level, "I0");
    EXPECT_EQ(w.WayPrompts(), 1);
    EXPECT_FALSE(level._EndLevel);
    // While the mini game is due, taps on finders are ignored: no prompt, no second game.
    Report(w, level, "I0");
    EXPECT_EQ(w.WayPrompts(), 1);
    EXPECT_EQ(w.tw.log().Count("Next level - Level4"), 0);
}

}  // namespace

namespace {

// A find without clips closes after 1 s. When a tap closed it sooner and another item was
// found meanwhile, that late timer must not silence the new find or forget its popup.
TEST(PopupTest, ALateTimerOfAClipLessFindLeavesTheNextFindAlone) {
    LevelWorld w;
    Level& level = w.Open(1);
    level.OnAnimalClick("Cow", true, {}, nullptr);  // closes by itself 1 s from now
    const double t0 = w.now();
    w.tw.Advance(0.3);
    ASSERT_TRUE(w.Tap("Level/Hen"));  // closes the cow's popup
    w.tw.Frame();
    ASSERT_TRUE(w.Tap("Level/Hen"));  // finds the hen
    const engine::Ref<IconPopupController> hens = level.currentIconPopupController;
    ASSERT_TRUE(hens);

    w.tw.Advance(t0 + 1.1 - w.now());  // the cow's timer has fired
    EXPECT_EQ(level.currentIconPopupController, hens);
    EXPECT_TRUE(level.CurrentCoroutine);
    ASSERT_TRUE(w.RunUntil([&] { return StateOf(hens) != "Shown"; }, 2))
        << "the hen's popup closes by itself";
}

}  // namespace
