// The fixture level played from its first frame to the menu, the way a child plays it: every
// find, the skip of a popup, the group change, the catch of the end-of-level objects, all
// through pointer taps that the UI hit-tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/app/AccountData.h"
#include "game/app/GamePreferences.h"
#include "game/level/IconPopupController.h"
#include "game/level/Level.h"
#include "game/level/MoveScript.h"
#include "tests/game/FixtureWorld.h"
#include "tests/support/UiTestSupport.h"

namespace {

using engine::AudioEvent;
using engine::GameObject;
using game::Level;

class FixtureLevelTest : public ::testing::Test, protected game_test::FixtureWorld {
protected:
    FixtureLevelTest() : FixtureWorld(SF_SOURCE_DIR "/tests/game/level/fixtures", 1.0 / 60.0) {
        engine::Random::InitState(2024);
    }

    bool Tap(const std::string& path) {
        GameObject* object = Find(path);
        if (!object) {
            ADD_FAILURE() << "no '" << path << "' in " << tw->activeScene().name();
            return false;
        }
        return testing_support::TapObject(tw, object);
    }
    std::size_t Popups() { return tw->FindObjectsOfType<game::IconPopupController>().size(); }
    std::string IconSprite(const game::AnimalObject& item) {
        auto* image = item.CreatedObject->GetComponent<engine::Image>();
        return image->sprite ? image->sprite->name : "";
    }
    int OneShots(const std::string& clip) {
        return static_cast<int>(audio().EventsOf(AudioEvent::Kind::OneShot, clip).size());
    }
    // A find by tap: the popup opens, closes by itself, flies into the panel and the icon
    // turns coloured.
    void FindByTap(Level& level, const std::string& path, game::AnimalObject& item) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(Tap(path));
        EXPECT_TRUE(item.IsShown);
        ASSERT_TRUE(level.currentIconPopupController) << "a popup for the find";
        ASSERT_TRUE(RunUntil([&] { return Popups() == 0; }, 5));
        EXPECT_EQ(IconSprite(item), item.AnimalSprite->name);
    }
};

TEST_F(FixtureLevelTest, APlayThroughByTapsFromTheFirstFindBackToTheMenu) {
    tw->LoadScene("Level1");
    tw.Frame();
    ASSERT_EQ(tw->activeScene().name(), "Level1");
    Level* found = tw->FindObjectOfType<Level>();
    ASSERT_NE(found, nullptr);
    Level& level = *found;
    const engine::Ref<Level> alive(found);
    tw.Frames(2);

    // Props: the tree comes to the front for a while, the barn opens.
    auto* tree = Find("Level/Tree")->GetComponent<engine::Canvas>();
    ASSERT_TRUE(Tap("Level/Tree"));
    EXPECT_EQ(tree->sortingOrder, 10);
    tw.Advance(2.1);
    EXPECT_EQ(tree->sortingOrder, 0);
    ASSERT_TRUE(Tap("Level/Barn"));
    EXPECT_FALSE(Find("Level/Barn")->activeInHierarchy());
    EXPECT_TRUE(Find("Level/BarnOpen")->activeInHierarchy());
    EXPECT_FALSE(level.currentIconPopupController) << "a prop finds nothing";

    // The cow: its name and then its own sound; the popup goes by itself.
    FindByTap(level, "Level/Cow", level.PanelItems[0]);
    EXPECT_EQ(OneShots("cow_name"), 1);
    EXPECT_EQ(OneShots("cow_moo"), 1);
    EXPECT_EQ(Find("Level/Cow")->GetComponent<engine::Button>(), nullptr);

    // The hen's popup is skipped with a tap on it.
    ASSERT_TRUE(Tap("Level/Hen"));
    tw.Frame();
    ASSERT_TRUE(testing_support::TapObject(tw, level.currentIconPopupController->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return Popups() == 0; }, 3));
    EXPECT_EQ(IconSprite(level.PanelItems[1]), "hen");

    // Half the set found: the guide's half-way prompt.
    ASSERT_TRUE(RunUntil([&] { return tw.log().Contains("Way Pomsy dclip длина клипа"); }, 2));

    // The duck hides behind the reeds and keeps its button; the cat keeps its button too.
    FindByTap(level, "Level/Duck", level.PanelItems[2]);
    EXPECT_NE(Find("Level/Duck")->GetComponent<engine::Button>(), nullptr);
    FindByTap(level, "Level/Cat", level.PanelItems[3]);
    EXPECT_NE(Find("Level/Cat")->GetComponent<engine::Button>(), nullptr);

    // The first set is done: night falls and the group's two icons take the panel.
    EXPECT_EQ(tw.log().Count("Next group"), 1);
    ASSERT_TRUE(RunUntil([&] { return Find("Level/Scenery/Night")->activeInHierarchy(); }, 5));
    EXPECT_FALSE(Find("Level/Scenery/Day")->activeInHierarchy());
    tw.Frame();
    ASSERT_EQ(level.Panel->childCount(), 2u);
    auto& group = level.CategorizedAnimals[0].Categories;
    FindByTap(level, "Level/Scenery/Night/Owl", group[0]);
    ASSERT_TRUE(Tap("Level/Scenery/Night/Bat"));

    // The level is complete.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CompleteLevel1", 0), 1);
    EXPECT_EQ(tw.log().Count("Next level - Level2"), 1);
    EXPECT_EQ(tw.log().Count("Уровень окончен"), 1);
    ASSERT_TRUE(RunUntil([&] { return Find("Level/NextArrow")->activeInHierarchy(); }, 3));
    EXPECT_TRUE(Find("Level/MoreGames")->activeInHierarchy());
    EXPECT_EQ(game::AccountData::CompletedLevelsInSession(), 1);

    // The end-of-level objects wander between the walls until each is caught.
    for (int second = 0; second < 8; ++second) {
        tw.Advance(1);
        for (game::MoveScript* mover : tw->FindObjectsOfType<game::MoveScript>()) {
            const engine::Vec3 at = mover->transform()->position();
            EXPECT_TRUE(at.x > -100 && at.x < 2020 && at.y > -100 && at.y < 1180)
                << mover->gameObject()->Path() << " left the play area at second " << second;
        }
    }
    EXPECT_EQ(tw->activeScene().name(), "Level1") << "nothing caught yet";
    int caught = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (game::MoveScript* mover : tw->FindObjectsOfType<game::MoveScript>()) {
                if (mover->gameObject()->isDestroying()) continue;
                if (auto point = testing_support::TapPointOf(tw, mover->gameObject())) {
                    testing_support::Tap(tw, *point);
                    ++caught;
                    break;
                }
            }
            return caught == 2;
        },
        10));
    EXPECT_EQ(tw.log().Count("Поймал"), 2);
    EXPECT_EQ(OneShots("catch"), 2);

    // And back to the menu.
    ASSERT_TRUE(RunUntil([&] { return tw->activeScene().name() == "Menu"; }, 3));
    EXPECT_FALSE(alive);
    EXPECT_EQ(OneShots("shutter"), 6);
    std::vector<std::string> problems;
    for (const auto& entry : tw.log().Entries())
        if (entry.level != engine::LogLevel::Info) problems.push_back(entry.text);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
