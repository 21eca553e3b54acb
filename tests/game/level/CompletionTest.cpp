/*
 * Plays the end of a level in a whole level world and checks what follows: the completion stored
 * at once, then, a second later, the applause, the objects to catch, the ways on and either the
 * rate prompt or an interstitial. Tests of that sequence call CompleteLevel directly, while those
 * of the night group and the mini-game report the items one by one and let the last find decide.
 * Results carry over through PlayerPrefs, the session's count of completed levels and the level's
 * own fields. Content that has to differ is changed in the prepare hook, which must be set before
 * Open, or on the level before the step it affects. Further tests cover the ways back to the menu,
 * the maker's page and the fireworks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/RecordingLauncher.h"
#include "engine/platform/UrlOpener.h"
#include "game/app/AccountData.h"
#include "game/level/Level4.h"
#include "game/level/MiniGame.h"
#include "game/level/MoveScript.h"
#include "game/level/Salut.h"
#include "game/menu/RateWindow.h"
#include "tests/game/level/LevelAdsProbe.h"
#include "tests/game/level/LevelTestKit.h"

using engine::PlayerPrefs;
using engine::Vec2;
using engine::Vec3;
using game::Level;
using level_test::AdsProbe;
using level_test::LevelWorld;
using level_test::SpriteOf;

namespace {

// True only if the object and all its parents are active. A path that leads to no object gives
// false as well.
bool Active(LevelWorld& w, const std::string& path) {
    engine::GameObject* object = w.Find(path);
    return object && object->activeInHierarchy();
}

// Tells the end-of-level objects by their mover and gathers them afresh at each call, since they
// are made late and vanish when caught.
std::vector<engine::GameObject*> FinalObjects(Level& level) {
    std::vector<engine::GameObject*> found;
    for (game::MoveScript* mover :
         level.ParentFinalAnim->GetComponentsInChildren<game::MoveScript>())
        found.push_back(mover->gameObject());
    return found;
}

// Reports every item of the current set, one after the other, each once its popup has gone.
void FindAll(LevelWorld& w, Level& level) {
    // The names are copied first: the last find can switch the level to its next set, and the list
    // would change under the loop.
    std::vector<std::string> names;
    for (const auto& item : level.CurrentItems()) names.push_back(item.AnimalName);
    for (const auto& name : names) {
        // A popup still open at this point would mean that the pause below is too short.
        ASSERT_FALSE(level.currentIconPopupController);
        level.OnAnimalClick(name, true, {}, level.source.get());
        // Callers rely on this pause: when the function returns, the last find lies 1.1 s back,
        // and they subtract that from their own waits.
        w.tw.Advance(1.1);
    }
}

TEST(CompletionTest, TheEndSequenceStoresTheLevelAndAfterOneSecondOpensTheWaysOn) {
    LevelWorld w;
    Level& level = w.Open(3);
    level.CompleteLevel(false);

    // No frame has run since the call, so leaving the level during the end sequence does not lose
    // the completion.
    EXPECT_EQ(PlayerPrefs::GetInt("CompleteLevel3", 0), 1) << "stored at once";
    EXPECT_EQ(w.tw.log().Count("Next level - Level4"), 1);
    EXPECT_EQ(w.tw.log().Count("Уровень окончен"), 1);
    EXPECT_TRUE(level._EndLevel);

    // This step and the 0.15 s one below bracket the one-second mark: nothing may be there at 0.9
    // s, everything at 1.05 s.
    w.tw.Advance(0.9);
    EXPECT_TRUE(FinalObjects(level).empty());
    EXPECT_FALSE(Active(w, "Level/NextArrow"));
    EXPECT_FALSE(Active(w, "Level/MoreGames"));
    w.tw.Advance(0.15);
    EXPECT_EQ(w.Applause(), 1);

    const auto finals = FinalObjects(level);
    // One object for each entry of FinalItems, in the list's order, which the loop below relies
    // on.
    ASSERT_EQ(finals.size(), 2u);
    const char* const sprites[] = {"balloon", "star"};
    const Vec2 sizes[] = {{60, 80}, {70, 70}};
    for (std::size_t i = 0; i < finals.size(); ++i) {
        SCOPED_TRACE(sprites[i]);
        EXPECT_EQ(finals[i]->parent(), level.ParentFinalAnim.get());
        EXPECT_TRUE(finals[i]->activeInHierarchy());
        EXPECT_EQ(SpriteOf(finals[i]), sprites[i]);
        EXPECT_EQ(engine::RectTransform::Of(finals[i])->rect().size(), sizes[i]);
        EXPECT_EQ(finals[i]->transform()->localScale, Vec3(1, 1, 1));
    }
    EXPECT_EQ(w.tw.log().Count("newSceneNameLevel4"), 1);
    EXPECT_TRUE(Active(w, "Level/NextArrow"));
    EXPECT_TRUE(Active(w, "Level/MoreGames"));
    EXPECT_FALSE(level.PrefabFinalAnim->activeSelf()) << "the template itself stays asleep";
    EXPECT_EQ(game::AccountData::CompletedLevelsInSession(), 1) << "the rate window counted it";
}

// The first at the start point high above the panel, each next one beside the one before
// with room between them, none covering another; a row that would leave the area goes on in
// the next one down.
TEST(CompletionTest, EndOfLevelObjectsStartInARowAboveThePanelNoneCoveringAnother) {
    LevelWorld w;
    w.prepare = [](Level& level) {
        // Six balloons (60 x 80: reach 40) and three stars (70 x 70: reach 35).
        auto balloon = level.FinalItems[0], star = level.FinalItems[1];
        // Seventeen balloons and three stars, too many for one row. Both entries were copied out
        // beforehand because this assignment replaces the list they came from.
        level.FinalItems = {balloon, balloon, star, balloon, balloon, star, balloon,
                            balloon, star, balloon, balloon, balloon, balloon, balloon,
                            balloon, balloon, balloon, balloon, balloon, balloon};
    };
    Level& level = w.Open(3);
    level.CompleteLevel(false);
    // The frame in which they are made: nothing has moved them yet.
    ASSERT_TRUE(w.RunUntil([&] { return !FinalObjects(level).empty(); }, 2));
    const auto finals = FinalObjects(level);
    ASSERT_EQ(finals.size(), 20u);
    // An object's reach is half its longer side, so a 60 x 80 balloon takes up 80 across. With 20
    // between neighbours the next balloon stands at 150 + 100 = 250 and the star at 250 + 95 =
    // 345.
    EXPECT_EQ(finals[0]->transform()->localPosition, Vec3(150, 750, 0));
    EXPECT_EQ(finals[1]->transform()->localPosition, Vec3(250, 750, 0)) << "40 + 20 + 40";
    EXPECT_EQ(finals[2]->transform()->localPosition, Vec3(345, 750, 0)) << "40 + 20 + 35";
    const float areaRight = engine::RectTransform::Of(level.ParentFinalAnim.get())->rect().xMax();
    std::string covering;
    for (std::size_t i = 0; i < finals.size(); ++i) {
        const auto* a = engine::RectTransform::Of(finals[i]);
        const engine::Vec2 at = finals[i]->transform()->localPosition.xy();
        // The reach is used here too, not half the width, so an upright balloon keeps 40 from the
        // edge and not 30. Position and edge are both measured in the parent's own space.
        EXPECT_LE(at.x + std::max(a->rect().width, a->rect().height) / 2, areaRight) << i;
        for (std::size_t j = i + 1; j < finals.size(); ++j) {
            const auto* b = engine::RectTransform::Of(finals[j]);
            const engine::Vec2 gap = finals[j]->transform()->localPosition.xy() - at;
            // Two boxes cover each other only if they are too close on both axes; touching edges
            // do not count. Two balloons in one row are 100 apart and need only 60.
            if (std::abs(gap.x) < (a->rect().width + b->rect().width) / 2 &&
                std::abs(gap.y) < (a->rect().height + b->rect().height) / 2)
                covering += " " + std::to_string(i) + "/" + std::to_string(j);
        }
    }
    EXPECT_EQ(covering, "") << "pairs that cover each other";
    // The last object has to stand lower than the first, which shows that the row wrapped.
    EXPECT_LT(finals.back()->transform()->localPosition.y, 750) << "a second row";
}

TEST(CompletionTest, TheRatePromptOrElseAnInterstitial) {
    struct Case {
        const char* name;
        // The count before the completion under test: 3 makes that one the fourth.
        int completedBefore;
        bool rated;
        bool prompt;
    };
    const Case cases[] = {
        {"first completion of the run", 0, false, false},
        {"fourth completion of the run", 3, false, true},
        {"already rated", 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld w;
        Level& level = w.Open(2);
        AdsProbe ads(w.tw);
        game::AccountData::CompletedLevelsInSession(c.completedBefore);
        // Written after the level has opened, so it takes effect only if it is read when the level
        // ends.
        if (c.rated) PlayerPrefs::SetInt("Rateapp", 1);
        level.CompleteLevel(false);
        w.tw.Advance(1.05);
        EXPECT_EQ(game::RateWindow::Instance->window->activeSelf(), c.prompt);
        // The two exclude each other: a completion that brings up the prompt asks for no
        // interstitial, and one without the prompt asks for exactly one.
        EXPECT_EQ(ads.InterstitialShows(), c.prompt ? 0 : 1);
    }
}

TEST(CompletionTest, WithoutARateWindowTheInterstitialIsAskedFor) {
    LevelWorld w;
    Level& level = w.Open(2);
    AdsProbe ads(w.tw);
    engine::Destroy(game::RateWindow::Instance->gameObject());
    // The window must be really gone before the end sequence looks for it.
    w.tw.Frame();
    level.CompleteLevel(false);
    w.tw.Advance(1.05);
    EXPECT_EQ(ads.InterstitialShows(), 1);
    EXPECT_TRUE(Active(w, "Level/NextArrow"));
}

TEST(CompletionTest, LevelEightEndsTheGameButItsArrowLeadsToTheMenu) {
    LevelWorld w;
    Level& level = w.Open(8);
    level.CompleteLevel(false);
    EXPECT_EQ(w.tw.log().Count("Next level - Level9"), 1);
    EXPECT_EQ(w.tw.log().Count("Scene not found. Game end"), 1);
    // The message about the game's end takes the place of the usual end-of-level line; the two do
    // not appear together.
    EXPECT_EQ(w.tw.log().Count("Уровень окончен"), 0);
    w.tw.Advance(1.05);
    EXPECT_EQ(w.tw.log().Count("newSceneNameLevel9"), 1);
    // Level 8 keeps its arrow although no level follows, unlike level 3 in a build without a level
    // 4, where the arrow is hidden.
    ASSERT_TRUE(Active(w, "Level/NextArrow"));

    ASSERT_TRUE(w.Tap("Level/NextArrow"));
    // With the arrow gone, it cannot be tapped again during the second that passes before loading.
    EXPECT_FALSE(Active(w, "Level/NextArrow")) << "hidden at once";
    const double tapped = w.now();
    ASSERT_TRUE(w.RunUntil([&] { return Active(w, "Loading"); }, 2));
    // A wait can end only on a frame, so the tolerance is one and a half frames at 60 per second.
    EXPECT_NEAR(w.now() - tapped, 1.0, 1.5 / 60);
    // The loading screen shows first, and the scene itself changes with the next frame.
    w.tw.Frame();
    EXPECT_EQ(w.tw->activeScene().name(), "Menu");
    EXPECT_EQ(PlayerPrefs::GetInt("CompleteLevel8", 0), 1);
}

TEST(CompletionTest, TheArrowLeadsToTheNextLevelAndIsHiddenWhenThereIsNone) {
    {
        // Each world has a block of its own, so the first is torn down before the second is built.
        LevelWorld w;
        Level& level = w.Open(3);
        level.CompleteLevel(false);
        w.tw.Advance(1.05);
        ASSERT_TRUE(w.Tap("Level/NextArrow"));
        ASSERT_TRUE(w.RunUntil([&] { return w.tw->activeScene().name() == "Level4"; }, 2));
        EXPECT_EQ(w.tw->FindObjectOfType<Level>()->LevelNumber, 4);
    }
    {
        LevelWorld w;
        Level& level = w.Open(3, {3});  // no level 4 in the build
        level.CompleteLevel(false);
        EXPECT_EQ(w.tw.log().Count("Scene not found. Game end"), 1);
        w.tw.Advance(1.05);
        EXPECT_FALSE(Active(w, "Level/NextArrow"));
        EXPECT_TRUE(Active(w, "Level/MoreGames"));
        // Called directly because the hidden arrow cannot be tapped. With no scene to go to, it
        // must not even show the loading screen.
        level.LoadNextLevel();
        // Longer than the one second that a real change of level waits before loading.
        w.tw.Advance(1.5);
        EXPECT_EQ(w.tw->activeScene().name(), "Level3");
        EXPECT_FALSE(Active(w, "Loading"));
    }
}

// Taps one of the wandering end-of-level objects that a tap can reach now (they start on one
// spot and may cover each other for a while).
bool CatchOne(LevelWorld& w, Level& level) {
    // Runs a frame after each fruitless pass, so that the objects drift apart, and gives up after
    // 120 passes.
    for (int tries = 0; tries < 120; ++tries) {
        for (engine::GameObject* final : FinalObjects(level)) {
            // A caught object can still be listed until its destruction is carried out, and
            // tapping it again would not be a new catch.
            if (final->isDestroying()) continue;
            // No point comes back when no part of the object can be reached by a tap.
            if (auto point = testing_support::TapPointOf(w.tw, final)) {
                testing_support::Tap(w.tw, *point);
                // Leaves after a single tap, since the list being walked may now hold an object
                // that is on its way out.
                return true;
            }
        }
        w.tw.Frame();
    }
    // Recording a failure does not leave the function; the false result stops the caller's
    // ASSERT_TRUE.
    ADD_FAILURE() << "no end-of-level object could be reached";
    return false;
}

TEST(CompletionTest, CatchingEveryEndOfLevelObjectReturnsToTheMenu) {
    LevelWorld w;
    Level& level = w.Open(3);
    level.CompleteLevel(false);
    w.tw.Advance(1.05);
    w.audio().ClearEvents();
    ASSERT_EQ(FinalObjects(level).size(), 2u);

    ASSERT_TRUE(CatchOne(w, level));
    // The count starts at the number of objects, 2, and each catch takes one off. The return to
    // the menu begins when it reaches 0.
    EXPECT_EQ(level._FinalCount, 1);
    // Longer than the one-second return, so a return set off by the first catch would show here.
    w.tw.Advance(1.5);
    EXPECT_EQ(w.tw->activeScene().name(), "Level3") << "one is still about";

    ASSERT_TRUE(CatchOne(w, level));
    const double caught = w.now();
    EXPECT_EQ(level._FinalCount, 0);
    EXPECT_EQ(w.tw.log().Count("Поймал"), 2);
    const auto catches = w.audio().EventsOf(engine::AudioEvent::Kind::OneShot, "catch");
    ASSERT_EQ(catches.size(), 2u);
    // The sound comes from the level's object and not from the caught one, so it does not end when
    // that one is destroyed.
    EXPECT_EQ(catches[0].object, "Canvas/Level");

    ASSERT_TRUE(w.RunUntil([&] { return w.tw->activeScene().name() == "Menu"; }, 2));
    // Wider than elsewhere, because this waits for the scene itself, which follows the loading
    // screen by a frame.
    EXPECT_NEAR(w.now() - caught, 1.0, 3.0 / 60);
}

TEST(CompletionTest, ALevelWithoutEndOfLevelObjectsReturnsToTheMenuAfterOneSecond) {
    LevelWorld w;
    // With nothing to catch, no catch could ever start the return, so the level has to start it by
    // itself.
    w.prepare = [](Level& level) { level.FinalItems.clear(); };
    Level& level = w.Open(2);
    AdsProbe ads(w.tw);
    ads.ShowBanner();
    level.CompleteLevel(false);
    const double ended = w.now();
    ASSERT_TRUE(w.RunUntil([&] { return Active(w, "Loading"); }, 2));
    EXPECT_NEAR(w.now() - ended, 1.0, 1.5 / 60);
    EXPECT_EQ(ads.BannerHides(), 1);
    w.tw.Frame();
    EXPECT_EQ(w.tw->activeScene().name(), "Menu");
}

// Two ways to the same scene that differ twice over: the button waits 0.1 s and hides the banner,
// while the key shows the loading screen at once and leaves the banner as it is.
TEST(CompletionTest, TheMenuButtonHidesTheBannerAndTheBackKeyDoesNot) {
    {
        LevelWorld w;
        Level& level = w.Open(2);
        AdsProbe ads(w.tw);
        ads.ShowBanner();
        ASSERT_TRUE(w.Tap("Level/MenuButton"));
        const double tapped = w.now();
        ASSERT_TRUE(w.RunUntil([&] { return Active(w, "Loading"); }, 1));
        EXPECT_NEAR(w.now() - tapped, 0.1, 1.5 / 60);
        EXPECT_EQ(ads.BannerHides(), 1);
        w.tw.Frame();
        EXPECT_EQ(w.tw->activeScene().name(), "Menu");
        (void)level;
    }
    {
        LevelWorld w;
        w.Open(2);
        AdsProbe ads(w.tw);
        ads.ShowBanner();
        testing_support::PressBack(w.tw);
        EXPECT_TRUE(Active(w, "Loading")) << "shown in the frame of the key";
        w.tw.Frame();
        EXPECT_EQ(w.tw->activeScene().name(), "Menu");
        EXPECT_EQ(w.tw->activeSceneIndex(), 1);
        EXPECT_EQ(ads.BannerHides(), 0);
    }
}

TEST(CompletionTest, TheBannerIsHiddenInLevelSixOnlyWhenThePanelIsBuilt) {
    for (int number : {1, 6}) {
        SCOPED_TRACE("level " + std::to_string(number));
        LevelWorld w;
        // Set up before the level opens, unlike in the other tests, because the hide to be counted
        // happens while the panel is built.
        AdsProbe ads(w.tw);
        ads.ShowBanner();
        w.Open(number);
        EXPECT_EQ(ads.BannerHides(), number == 6 ? 1 : 0);
    }
}

TEST(CompletionTest, TheLastItemOfTheFirstSetMovesOnToTheGroupAtNight) {
    LevelWorld w;
    Level& level = w.Open(4);
    // A Ref and not a plain pointer, so that it turns false once the icon is destroyed and can
    // still be tested then.
    engine::Ref<engine::GameObject> cowIcon = level.PanelItems[0].CreatedObject;
    FindAll(w, level);  // the last find was 1.1 s ago
    EXPECT_EQ(w.tw.log().Count("Next group"), 1);
    EXPECT_EQ(level.CurrentCategory, 1);
    // The last find of a set completes the level only if no further group is waiting.
    EXPECT_EQ(PlayerPrefs::GetInt("CompleteLevel4", 0), 0) << "the level is not complete";
    EXPECT_FALSE(level._EndLevel);

    // 4.5 s after the last find: the group's icons replace the first set's, and night falls.
    w.tw.Advance(4.5 - 1.1 - 0.1);
    EXPECT_TRUE(cowIcon);
    EXPECT_TRUE(Active(w, "Level/Scenery/Day"));
    // Moves from 4.4 s to 4.6 s after the last find, so the switch at 4.5 s lies between the two
    // sets of checks.
    w.tw.Advance(0.2);
    EXPECT_FALSE(cowIcon);
    EXPECT_FALSE(Active(w, "Level/Scenery/Day"));
    EXPECT_TRUE(Active(w, "Level/Scenery/Night"));
    // Exactly the group's two icons: one left over from the first set would raise the count.
    ASSERT_EQ(level.Panel->childCount(), 2u);
    EXPECT_EQ(level.Panel->child(0)->name(), "Owl");
    EXPECT_EQ(
        level.CategorizedAnimals[0].Categories[1].CreatedObject->transform()->localPosition.xy(),
        Vec2(-690, -4));
    EXPECT_EQ(w.Applause(), 1);

    // The group's finders are now tappable; finding both completes the level.
    ASSERT_TRUE(w.Tap("Level/Scenery/Night/Owl"));
    // Gives the owl's popup time to go before the next finder is tapped.
    w.tw.Advance(2.5);
    ASSERT_TRUE(w.Tap("Level/Scenery/Night/Bat"));
    EXPECT_EQ(PlayerPrefs::GetInt("CompleteLevel4", 0), 1);
    EXPECT_TRUE(level._EndLevel);
    // The first set is 0 and the night group 1, so 2 means that no group is left.
    EXPECT_EQ(level.CurrentCategory, 2);
}

TEST(CompletionTest, ALevelWithAMiniGameStartsItFourSecondsAfterTheLastFind) {
    LevelWorld w;
    // The groups are removed because the test needs the last find of the first set to lead
    // straight to the mini-game.
    w.prepare = [](Level& level) {
        level.CategorizedAnimals.clear();
        level._isThereMiniGame = true;
    };
    Level& level = w.Open(5);
    FindAll(w, level);
    const double sinceLast = 1.1;
    // Asks for the key and not its value: nothing at all may be stored before the mini-game is
    // won.
    EXPECT_FALSE(PlayerPrefs::HasKey("CompleteLevel5"));
    EXPECT_FALSE(level._EndLevel);
    // The start is a delayed call waiting under this name, which is how the test can see it before
    // it happens.
    EXPECT_TRUE(level.IsInvoking("StartMiniGame"));

    // Stops 3.9 s after the last find, and the next step goes to 4.1 s, on either side of the 4 s
    // delay. The first set's finders then make way for the pond.
    w.tw.Advance(4 - sinceLast - 0.1);
    EXPECT_TRUE(Active(w, "Level/Cow"));
    w.tw.Advance(0.2);
    EXPECT_FALSE(Active(w, "Level/Cow"));
    EXPECT_FALSE(Active(w, "Level/Hen"));
    EXPECT_TRUE(Active(w, "Level/Pond"));
    EXPECT_FALSE(PlayerPrefs::HasKey("CompleteLevel5"));
    EXPECT_EQ(w.tw.log().Count("Next level - Level6"), 0);

    // Won: the end sequence runs as for any level.
    level.CompleteLevel(true);
    EXPECT_EQ(PlayerPrefs::GetInt("CompleteLevel5", 0), 1);
    EXPECT_EQ(w.tw.log().Count("Next level - Level6"), 1);
    w.tw.Advance(1.05);
    EXPECT_EQ(FinalObjects(level).size(), 2u);
    // The win must not schedule the mini-game again.
    EXPECT_FALSE(level.IsInvoking("StartMiniGame")) << "started once";
}

TEST(CompletionTest, MoreOpensTheMakersPageOfThePlatform) {
    struct Case {
        engine::RuntimePlatform platform;
        const char* url;
    };
    const Case cases[] = {
        {engine::RuntimePlatform::Android, "https://example.com/fixture/more-android"},
        {engine::RuntimePlatform::IPhonePlayer, "https://example.com/fixture/more-ios"},
    };
    for (const Case& c : cases) {
        LevelWorld w;
        Level& level = w.Open(1);
        // Records addresses instead of opening them. The pointer is shared, so the test can read
        // the list after handing the launcher over.
        auto launcher = std::make_shared<engine::RecordingLauncher>();
        engine::Application::SetUrlOpener(std::make_shared<engine::UrlOpener>(launcher));
        // Switched after the level has opened, so the page has to be chosen at the moment More is
        // called.
        engine::Application::SetPlatform(c.platform);
        level.More();
        EXPECT_EQ(launcher->opened(), std::vector<std::string>{c.url});
    }
}

TEST(CompletionTest, MoreWithoutLinkSettingsSaysSoAndOpensNothing) {
    LevelWorld w;
    w.prepare = [](Level& level) { level.links = nullptr; };
    Level& level = w.Open(1);
    auto launcher = std::make_shared<engine::RecordingLauncher>();
    engine::Application::SetUrlOpener(std::make_shared<engine::UrlOpener>(launcher));
    level.More();
    EXPECT_TRUE(launcher->opened().empty());
    // Exactly one error, so the missing settings are reported once and cause no further errors.
    ASSERT_EQ(w.Errors().size(), 1u);
    EXPECT_NE(w.Errors()[0].find("no link settings"), std::string::npos);
}

TEST(CompletionTest, CatchSoundPlaysOnTheControllersOwnSource) {
    LevelWorld w;
    Level& level = w.Open(1);
    // Called without a caught object: the level's part is the sound alone, and the count of 2,
    // already in place before any end sequence, stays untouched.
    level.OnFinalObjectClick();
    const auto catches = w.audio().EventsOf(engine::AudioEvent::Kind::OneShot, "catch");
    ASSERT_EQ(catches.size(), 1u);
    EXPECT_EQ(catches[0].object, "Canvas/Level");
    EXPECT_EQ(level._FinalCount, 2) << "the caught object counts itself";
}

// ---- fireworks and the night switch -----------------------------------------------------

TEST(CompletionTest, FireworksBurstOnceInEachSecondOfTheShow) {
    LevelWorld w(0.001);  // bursts land within a millisecond of their moment
    w.Open(1);
    // A fixed seed gives the bursts the same random moments in every run.
    engine::Random::InitState(11);
    engine::GameObject* show =
        w.tw->CreateObject("Salut", nullptr, &engine::TypeOf<engine::RectTransform>());
    // Four fireworks, each bursting once a second for 3 s, make the 12 bangs expected below.
    for (int i = 0; i < 4; ++i)
        w.tw->CreateObject("Firework" + std::to_string(i), show)
            ->AddComponent<engine::ParticleSystem>();
    auto* salut = show->AddComponent<game::Salut>();
    salut->timeSalut = 3;
    salut->playClip = engine::AudioClip::Silent("bang", 0.1);
    // The component sets up its source and mixer group when it starts, which takes a frame.
    w.tw.Frame();
    EXPECT_EQ(salut->source->outputAudioMixerGroup()->name, "English");

    const double t0 = w.now();
    salut->StartSaluts();
    w.tw.Advance(3.1);
    const auto bangs = w.OneShotTimes("bang");
    ASSERT_EQ(bangs.size(), 12u);
    int perSecond[3] = {0, 0, 0};
    for (double at : bangs) {
        const double since = at - t0;
        ASSERT_GE(since, 0);
        ASSERT_LE(since, 3 + 1.0 / 60);
        // A burst due at the very end may land just after 3 s, for instance at 3.0005. It is
        // counted in the third second instead of running past the array.
        ++perSecond[std::min(2, static_cast<int>(since))];
    }
    EXPECT_EQ(perSecond[0], 4);
    EXPECT_EQ(perSecond[1], 4);
    EXPECT_EQ(perSecond[2], 4);

    // A show shorter than a second is no show.
    salut->timeSalut = 0;
    // Without this the first show's 12 bangs would still be counted.
    w.audio().ClearEvents();
    salut->StartSaluts();
    w.tw.Advance(1.1);
    EXPECT_TRUE(w.OneShotTimes("bang").empty());
}

}  // namespace

namespace {

// A level whose end-of-level template is missing still ends: only the objects are skipped.
TEST(CompletionTest, AMissingEndOfLevelTemplateSkipsOnlyTheObjects) {
    LevelWorld w;
    Level& level = w.Open(3);
    // Taken away after opening, so only the step that makes the objects meets the gap.
    level.PrefabFinalAnim = nullptr;
    level.CompleteLevel(false);
    w.tw.Advance(1.05);
    EXPECT_TRUE(FinalObjects(level).empty());
    EXPECT_EQ(w.tw.log().Count(level.DebugName() +
                               ": PrefabFinalAnim is not set, so no end-of-level objects appear"),
              1);
    // The log line and the arrow belong to the same delayed step, so they show that it ran on to
    // its end.
    EXPECT_EQ(w.tw.log().Count("newSceneNameLevel4"), 1);
    EXPECT_TRUE(Active(w, "Level/NextArrow"));
}

}  // namespace
