// The menu's flow: volumes, splash and notice, level buttons and their marks, Back, and the
// restart after a long time away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/AccountData.h"
#include "game/app/PreferenceKeys.h"
#include "game/menu/CheckComplete.h"
#include "game/menu/PrivacyPolicyPanel.h"
#include "game/menu/StartSceneButton.h"
#include "tests/game/menu/MenuShellFixture.h"

namespace menu_test {
namespace {

using engine::DateTime;
using engine::GameObject;
using game::Menu;
using game::Utils::SceneType;

// Frames last 1/8 s, a value binary floating point holds exactly, so times and fade values add up
// without rounding and can be compared with EXPECT_EQ.
class MenuTest : public MenuShellTest {
protected:
    MenuTest() : MenuShellTest(0.125) {}

    // These are plain pointers to objects made in the world, for looking at after MakeMenu. The
    // notice stays null when the menu is built without one.
    struct Scene {
        Menu* menu = nullptr;
        GameObject* splash = nullptr;
        GameObject* splashChild = nullptr;
        GameObject* notice = nullptr;
        GameObject* loading = nullptr;
    };

    // The menu as the content authors it: splash and notice inactive, the curve alpha = t.
    Scene MakeMenu(bool withNotice = true) {
        // Everything the menu refers to is made before the menu itself, and the menu's object
        // stays inactive until its fields are filled. Activating it at the end runs its start-up,
        // so the caller sees the splash and session count already handled without running a frame.
        Scene s;
        s.splash = testing_support::CreateUiObject(tw, "Zastavka", canvas);
        s.splash->AddComponent<engine::Image>();
        s.splashChild = testing_support::CreateUiObject(tw, "Logo", s.splash);
        s.splashChild->AddComponent<engine::Image>();
        s.splash->SetActive(false);
        s.loading = tw->CreateObject("Loading");
        s.loading->SetActive(false);
        if (withNotice) {
            s.notice = testing_support::CreateUiObject(tw, "Privacy", canvas);
            s.notice->SetActive(false);
            s.notice->AddComponent<game::PrivacyPolicyPanel>();
        }
        GameObject* object = tw->CreateObject("Menu");
        object->SetActive(false);
        object->AddComponent<engine::AudioSource>();
        s.menu = object->AddComponent<Menu>();
        s.menu->LoadObject = s.loading;
        s.menu->Zastavka_obj = s.splash;
        s.menu->agreePolice = s.notice;
        s.menu->click = engine::AudioClip::Silent("click", 0.1, 8000);
        // The line runs through (-0.5, -0.5) and (1, 1), so its slope is 1 and t = 0.875 gives
        // alpha 0.875. Starting below zero keeps t = 0 off the end of the curve.
        s.menu->curve_transperence = std::make_shared<engine::AnimationCurve>(
            engine::AnimationCurve::Linear(-0.5f, -0.5f, 1, 1));
        object->SetActive(true);
        return s;
    }

    // The level and menu are filled in after the component is added, so they must be in place
    // before the first tap.
    GameObject* MakeLevelButton(Menu* menu, SceneType level, engine::Vec2 at) {
        GameObject* button = MakeButton("LevelButton", at);
        auto* start = button->AddComponent<game::StartSceneButton>();
        start->_sceneType = level;
        start->_menu = menu;
        return button;
    }

    // Counts one-shot plays by clip name, which has to match the name given to the clip in
    // MakeMenu.
    int Clicks() {
        return static_cast<int>(
            device().EventsOf(engine::AudioEvent::Kind::OneShot, "click").size());
    }
};

// The session count is set to 4 first so that the reset to 0 by the first menu can be seen. The
// same start-up clears firstWindow and shows the splash.
TEST_F(MenuTest, TheFirstMenuShowsTheSplashForThreeSecondsFadesItAndOpensTheNotice) {
    game::AccountData::CompletedLevelsInSession(4);
    Scene s = MakeMenu();
    EXPECT_EQ(game::AccountData::CompletedLevelsInSession(), 0);
    EXPECT_FALSE(Menu::firstWindow);
    EXPECT_TRUE(s.splash->activeSelf());
    EXPECT_FALSE(s.notice->activeSelf());

    // 2.875 s is 23 frames of 1/8 s, so the next frame is the one that reaches 3 s.
    tw.Advance(2.875);
    EXPECT_EQ(s.splash->GetComponent<engine::Image>()->color.a, 1.0f);  // not fading yet
    // Frames of 1/8 s from 3 s on: the fade reads t = 0.875, 0.75, ... 0, the splash goes a
    // frame later, and the child images take the same alpha as the splash.
    std::vector<float> alphas;
    // The alpha is recorded only while the splash is still up, so the frame that hides it adds no
    // value. That gives eight values from nine frames, and 2.875 + 9 * 0.125 = 4.0 s, the time
    // checked below.
    while (s.splash->activeSelf()) {
        tw.Frame();
        if (s.splash->activeSelf())
            alphas.push_back(s.splashChild->GetComponent<engine::Image>()->color.a);
    }
    EXPECT_EQ(alphas, (std::vector<float>{0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f, 0.125f, 0}));
    EXPECT_NEAR(now(), 4.0, 1e-9);
    EXPECT_TRUE(s.notice->activeSelf());
}

// Clearing firstWindow stands for a menu that is not the first of the run. Six seconds go past the
// 4 s the first splash takes, so a late splash or notice would have appeared by then.
TEST_F(MenuTest, ALaterMenuShowsNoSplashKeepsTheCountAndLeavesTheNoticeHidden) {
    Menu::firstWindow = false;
    game::AccountData::CompletedLevelsInSession(3);
    Scene s = MakeMenu();
    tw.Advance(6);
    EXPECT_FALSE(s.splash->activeSelf());
    EXPECT_FALSE(s.notice->activeSelf());
    EXPECT_EQ(game::AccountData::CompletedLevelsInSession(), 3);
}

// agreePolice is null here, so the end of the fade has to cope with having no notice to open.
TEST_F(MenuTest, WithoutANoticeTheFadeStillEnds) {
    Scene s = MakeMenu(false);
    tw.Advance(5);
    EXPECT_FALSE(s.splash->activeSelf());
}

// The first menu finds nothing stored: sounds read 1 and music 0.4, and the music default is also
// written back. The fallback of -1 would show up if that key were missing. The second menu then
// has to take the stored values instead of the defaults.
TEST_F(MenuTest, VolumesComeFromTheStoreOrKeepTheirDefaults) {
    MakeMenu();
    EXPECT_FLOAT_EQ(game::AccountData::VolumeSounds(), 1.0f);
    EXPECT_FLOAT_EQ(game::AccountData::VolumeMusic(), 0.4f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(game::PrefKeys::VolumeMusic, -1), 0.4f);

    engine::PlayerPrefs::SetFloat(game::PrefKeys::VolumeSounds, 0.25f);
    engine::PlayerPrefs::SetFloat(game::PrefKeys::VolumeMusic, 0.5f);
    Menu::firstWindow = false;
    MakeMenu();
    EXPECT_FLOAT_EQ(game::AccountData::VolumeSounds(), 0.25f);
    EXPECT_FLOAT_EQ(game::AccountData::VolumeMusic(), 0.5f);
}

// Scene values are one above the level number, so Level6 is scene 7, and 7 is also the text
// logged. The canvas centre {0, 0} is pointer position {960, 540} on a 1920 by 1080 screen. Press
// and release get a frame each, so that the button sees both.
TEST_F(MenuTest, TheLevel6ButtonClicksLogsSevenShowsTheOverlayAndLoadsSceneSeven) {
    Menu::firstWindow = false;
    Scene s = MakeMenu();
    MakeLevelButton(s.menu, SceneType::Level6, {0, 0});
    tw.Frame();
    testing_support::PointerDown(tw, {960, 540});
    tw.Frame();
    testing_support::PointerUp(tw, {960, 540});
    tw.Frame();  // the click: the overlay is up, the load waits for the end of the frame
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(tw.log().Count("7"), 1);
    EXPECT_TRUE(s.loading->activeSelf());
    EXPECT_TRUE(loads.empty());
    tw.Frame();
    EXPECT_EQ(loads, (std::vector<int>{7}));
}

// Level2 is scene 3. Both calls come before the next frame, while the first load is still pending,
// and three frames leave time for a second load to show if one had been queued.
TEST_F(MenuTest, ASecondLevelTapBeforeTheLoadStartsNoSecondLoad) {
    Menu::firstWindow = false;
    Scene s = MakeMenu();
    tw.Frame();
    s.menu->OnStartLevel(SceneType::Level2);
    s.menu->OnStartLevel(SceneType::Level5);
    tw.Frames(3);
    EXPECT_EQ(loads, (std::vector<int>{3}));
}

// Each pass loads a scene, which takes the canvas away, so the pass starts with a new canvas, an
// empty load list and firstWindow cleared. Level 1 maps to scene 2 and level 8 to scene 9, the
// last entry in the catalog.
TEST_F(MenuTest, EveryLevelButtonLoadsItsLevel) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        Menu::firstWindow = false;
        loads.clear();
        NewCanvas();
        Scene s = MakeMenu();
        s.menu->OnStartLevel(static_cast<SceneType>(n + 1));
        tw.Frames(2);
        EXPECT_EQ(loads, (std::vector<int>{n + 1}));
    }
}

// One frame runs first, so quitting is shown to come from Back and not from start-up.
TEST_F(MenuTest, BackQuits) {
    Menu::firstWindow = false;
    MakeMenu();
    tw.Frame();
    EXPECT_FALSE(tw->quitRequested());
    testing_support::PressBack(tw);
    EXPECT_TRUE(tw->quitRequested());
}

TEST_F(MenuTest, ResumeRestartsTheMenuWithItsSplashAfterTwoHoursAwayInAll) {
    const DateTime paused(2026, 3, 10, 8, 0, 0);
    struct Case {
        const char* name;
        std::int64_t awaySeconds;
        bool reloads;
    };
    // The first two rows put the limit between 1 h 59 min and exactly 2 h, with 2 h included. At
    // 24 h 30 min the hours part of a day-and-time split is 0 while the total is 24.5 h, so this
    // row fails if only the hours part is compared. A clock set back gives a negative time away,
    // which must not restart.
    const Case cases[] = {
        {"1 h 59 min", (60 + 59) * 60, false},
        {"2 h", 2 * 3600, true},
        {"23 h 59 min", (23 * 60 + 59) * 60, true},
        {"24 h 30 min", (24 * 60 + 30) * 60, true},  // a whole day and more away
        {"clock set back 3 h", -3 * 3600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menu::firstWindow = false;
        loads.clear();
        NewCanvas();
        DateTime clock = paused;
        // The clock is captured by reference, so assigning to it between pause and resume is what
        // makes the time pass.
        Menu::SetClock([&clock] { return clock; });
        Scene s = MakeMenu();
        tw.Frame();
        s.menu->OnApplicationPause(true);
        clock = paused.AddSeconds(c.awaySeconds);
        s.menu->OnApplicationPause(false);
        tw.Frame();
        EXPECT_EQ(!loads.empty(), c.reloads);
        // firstWindow set to true is what brings the splash back. The catalog's loader creates no
        // new menu, so the flag keeps the value the resume gave it.
        EXPECT_EQ(Menu::firstWindow, c.reloads);
        if (c.reloads) {
            EXPECT_EQ(loads, (std::vector<int>{1}));
        }
    }
}

// With no earlier pause there is no time to measure from, so resuming must neither load a scene
// nor set firstWindow.
TEST_F(MenuTest, AResumeWithNoPauseRecordedDoesNothing) {
    Menu::firstWindow = false;
    Scene s = MakeMenu();
    tw.Frame();
    s.menu->OnApplicationPause(false);
    tw.Frame();
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(Menu::firstWindow);
}

TEST_F(MenuTest, TheCompletedMarkShowsOnlyForAStoredOne) {
    struct Case {
        const char* name;
        int stored;  // -1: no key
        const char* shows;
    };
    // The row without a key has to come first, because the rows after it write the key and it is
    // not removed between them. The value 2 shows that only exactly 1 counts as complete, not any
    // non-zero number.
    const Case cases[] = {
        {"no key", -1, "undone"}, {"1", 1, "done"}, {"2", 2, "undone"}, {"0", 0, "undone"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored >= 0) engine::PlayerPrefs::SetInt(game::PrefKeys::CompleteLevel(3), c.stored);
        GameObject* mark = testing_support::CreateUiObject(tw, "Mark", canvas);
        mark->AddComponent<engine::Image>();
        // The mark picks its sprite when it becomes active, so the object is kept off until both
        // sprites and the level number are set.
        mark->SetActive(false);
        auto* check = mark->AddComponent<game::CheckComplete>();
        check->Complete = NamedSprite("done");
        check->UnComplete = NamedSprite("undone");
        check->LvlNumber = 3;
        mark->SetActive(true);
        EXPECT_EQ(SpriteName(mark), c.shows);
    }
}

}  // namespace
}  // namespace menu_test
