/*
 * Checks how a Level fills its panel with icons: their order, place, size and sprite, and which
 * list of items they come from. Each test builds its own LevelWorld, may set `prepare` to change
 * the Level's fields, and then calls Open, so `prepare` has to be assigned first. After that it
 * reads the icons through each item's CreatedObject or as children of the panel. Tests that switch
 * lists set CurrentCategory, call BuildPanel and run a frame before they count icons.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/data/Diagnostics.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GamePreferences.h"
#include "tests/game/level/LevelTestKit.h"

using engine::Vec2;
using game::AnimalObject;
using game::Level;
using level_test::IconAt;
using level_test::LevelWorld;
using level_test::SpriteOf;

namespace {

TEST(PanelTest, FixtureLevelLoadsWithoutAProblem) {
    LevelWorld w;
    // Collect mode gathers the problems in a list, so a failing run can print them all instead of
    // a bare false.
    engine::Diagnostics diagnostics(engine::Diagnostics::Mode::Collect);
    auto result = w.pack->ServiceFor(w.tw.world()).LoadScene("scenes/Level1.json", diagnostics);
    EXPECT_TRUE(result.complete);
    EXPECT_TRUE(diagnostics.problems().empty()) << ::testing::PrintToString(diagnostics.problems());
}

TEST(PanelTest, TheFirstSetIsLaidOutGreyFromPosXRightwards) {
    LevelWorld w;
    Level& level = w.Open(1);

    engine::GameObject* panel = level.Panel.get();
    // An assertion that stops the test, because the loop below indexes the panel's children up to
    // 3.
    ASSERT_EQ(panel->childCount(), 4u);
    const char* const grey[] = {"cow_grey", "hen_grey", "duck_grey", "cat_grey"};
    for (std::size_t i = 0; i < 4; ++i) {
        const AnimalObject& item = level.PanelItems[i];
        SCOPED_TRACE(item.AnimalName);
        engine::GameObject* icon = item.CreatedObject.get();
        ASSERT_NE(icon, nullptr);
        // Icon i must also be child i, so the order in the panel follows the order of PanelItems.
        EXPECT_EQ(icon, panel->child(i));
        // The step of 172 is the icon's width of 152 plus a gap of 20: the icons stand at -862,
        // -690, -518 and -346.
        EXPECT_EQ(IconAt(item), Vec2(-862.0f + 172.0f * static_cast<float>(i), 7.0f));
        EXPECT_EQ(icon->transform()->localPosition.z, 0.0f);
        EXPECT_EQ(icon->transform()->localScale, engine::Vec3(1, 1, 1));
        EXPECT_EQ(SpriteOf(icon), grey[i]);
        EXPECT_EQ(engine::RectTransform::Of(icon)->rect().size(), Vec2(152, 152));
        auto* animator = icon->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->controller, level._animIcon);
        EXPECT_FALSE(item.IsShown);
    }
    // The popup template waits inactive; the group is not on the panel yet.
    EXPECT_FALSE(level.IconPopupController->gameObject()->activeSelf());
    EXPECT_FALSE(level.CategorizedAnimals[0].Categories[0].CreatedObject);
    EXPECT_EQ(level._FinalCount, 2);
    EXPECT_EQ(level.CurrentCategory, 0);
}

TEST(PanelTest, LevelsFourAndFivePlaceTheirRowsDifferently) {
    struct Case {
        int level;
        std::vector<Vec2> at;
    };
    const Case cases[] = {
        {1, {{-862, 7}, {-690, 7}, {-518, 7}, {-346, 7}}},
        {4, {{-862, -4}, {-690, -4}, {-518, -4}, {-346, -4}}},
        // Two rows, zig-zag: the second row's y is ItemSize.y + ItemMarginY itself.
        {5, {{-862, 3.5f}, {-690, 127}, {-518, 3.5f}, {-346, 127}}},
        {6, {{-862, 7}, {-690, 7}, {-518, 7}, {-346, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // A fresh world for each case, so no icon or setting of one level carries over to the
        // next.
        LevelWorld w;
        Level& level = w.Open(c.level);
        for (std::size_t i = 0; i < c.at.size(); ++i)
            EXPECT_EQ(IconAt(level.PanelItems[i]), c.at[i]) << "icon " << i;
    }
}

TEST(PanelTest, LayoutValuesComeFromTheEditorFields) {
    LevelWorld w;
    // Every value differs from what the other tests expect, so a constant left in the layout would
    // show. The x step becomes 100 + 8 = 108, giving -500, -392 and -284. The second row's y is 60
    // + 5 = 65, without PosY added, and the third icon returns to PosY at 10.
    w.prepare = [](Level& level) {
        level.PosX = -500;
        level.PosY = 10;
        level.ItemMargin = 8;
        level.ItemSize = {100, 60};
        level.ItemMarginY = 5;
    };
    // Level 5 is used because its icons zig-zag between two rows, which brings ItemMarginY into
    // play.
    Level& five = w.Open(5);
    EXPECT_EQ(IconAt(five.PanelItems[0]), Vec2(-500, 10));
    EXPECT_EQ(IconAt(five.PanelItems[1]), Vec2(-392, 65));
    EXPECT_EQ(IconAt(five.PanelItems[2]), Vec2(-284, 10));
    EXPECT_EQ(engine::RectTransform::Of(five.PanelItems[3].CreatedObject.get())->rect().size(),
              Vec2(100, 60));
}

TEST(PanelTest, NativeSizeGivesEachIconItsSpritesPixelSize) {
    LevelWorld w;
    w.prepare = [](Level& level) {
        level.IsSetNativeSize = true;
        // Far from any sprite's size, so an icon that still took ItemSize would fail the
        // comparison.
        level.ItemSize = {500, 500};
    };
    Level& level = w.Open(2);
    const Vec2 pixels[] = {{120, 90}, {80, 100}, {100, 80}, {90, 90}};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(engine::RectTransform::Of(level.PanelItems[i].CreatedObject.get())->rect().size(),
                  pixels[i])
            << level.PanelItems[i].AnimalName;
}

TEST(PanelTest, AnItemWithoutSpritesShowsAnEmptyImage) {
    LevelWorld w;
    // Only the grey sprite is removed, since that is the one an icon shows before its item is
    // found. The Image component must still be there, with a null sprite.
    w.prepare = [](Level& level) { level.PanelItems[1].AnimalSpriteBlackAndWhite = nullptr; };
    Level& level = w.Open(1);
    auto* image = level.PanelItems[1].CreatedObject->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, nullptr);
}

TEST(PanelTest, AGroupReplacesTheFirstSetsIconsAndStartsAgainAtPosX) {
    LevelWorld w;
    Level& level = w.Open(1);
    // Taken before the rebuild; this reference turns false once the icon is destroyed, which a raw
    // pointer could not tell.
    engine::Ref<engine::GameObject> cowIcon = level.PanelItems[0].CreatedObject;

    // Categories count from one here: 0 means PanelItems and 1 means CategorizedAnimals[0].
    // Changing the number alone does not touch the icons; BuildPanel does that.
    level.CurrentCategory = 1;
    level.BuildPanel();
    w.tw.Frame();  // destroys take effect at the end of the frame
    EXPECT_FALSE(cowIcon);
    ASSERT_EQ(level.Panel->childCount(), 2u);
    const auto& group = level.CategorizedAnimals[0].Categories;
    EXPECT_EQ(IconAt(group[0]), Vec2(-862, 7));
    EXPECT_EQ(IconAt(group[1]), Vec2(-690, 7));
    EXPECT_EQ(SpriteOf(group[0].CreatedObject.get()), "owl_grey");
    // Compares addresses: CurrentItems must hand out the level's own list, since changes made to a
    // copy would be lost.
    EXPECT_EQ(&level.CurrentItems(), &group);
}

TEST(PanelTest, WithTwoGroupsTheSecondClearsTheFirstGroupsIcons) {
    LevelWorld w;
    w.prepare = [](Level& level) {
        game::CategorizedAnimalObjects second;
        // The second group holds a single item with a name and no sprites. One child at the end
        // therefore proves that the first group's two icons went; had they stayed, there would be
        // three.
        second.Categories.push_back({});
        second.Categories[0].AnimalName = "Frog";
        level.CategorizedAnimals.push_back(second);
    };
    Level& level = w.Open(1);
    level.CurrentCategory = 1;
    level.BuildPanel();
    w.tw.Frame();
    level.CurrentCategory = 2;
    level.BuildPanel();
    w.tw.Frame();
    ASSERT_EQ(level.Panel->childCount(), 1u);
    EXPECT_EQ(level.Panel->child(0)->name(), "Frog");
    EXPECT_EQ(IconAt(level.CategorizedAnimals[1].Categories[0]), Vec2(-862, 7));
}

TEST(PanelTest, ACategoryBeyondTheLastGroupFallsBackToTheFirstSet) {
    LevelWorld w;
    Level& level = w.Open(1);
    // Category 2 would be index 1 in a list of one group, so CurrentItems has to check the range
    // before indexing.
    level.CurrentCategory = 2;  // the fixture has one group
    EXPECT_EQ(&level.CurrentItems(), &level.PanelItems);
    level.CurrentCategory = 1;
    EXPECT_EQ(&level.CurrentItems(), &level.CategorizedAnimals[0].Categories);
}

TEST(PanelTest, AMissingPopupTemplateIsReportedAndFindsStillCount) {
    LevelWorld w;
    w.prepare = [](Level& level) { level.IconPopupController = nullptr; };
    Level& level = w.Open(1);
    ASSERT_EQ(w.Errors().size(), 1u);
    EXPECT_NE(w.Errors()[0].find("IconPopupController is not set"), std::string::npos)
        << w.Errors()[0];
    // Without the template no icons are made, so the find below has to work for an item that has
    // no icon to update.
    EXPECT_EQ(level.Panel->childCount(), 0u);
    level.OnAnimalClick("Cow", true, {}, level.source.get());
    EXPECT_TRUE(level.PanelItems[0].IsShown);
    EXPECT_FALSE(level.currentIconPopupController);
    EXPECT_EQ(w.OneShotTimes("shutter").size(), 1u);
}

TEST(PanelTest, TheControllersOwnVoiceFollowsALanguageChange) {
    LevelWorld w;
    Level& level = w.Open(1);
    ASSERT_TRUE(level.source);
    EXPECT_EQ(level.source->outputAudioMixerGroup()->name, "English");
    // No frame runs between the change and the check, so the mixer group must switch within this
    // call.
    game::GamePreferences::CurrentLanguage(game::GameLanguage::Spanish);
    EXPECT_EQ(level.source->outputAudioMixerGroup()->name, "Spanish");
    game::GamePreferences::CurrentLanguage(game::GameLanguage::Russian);
    EXPECT_EQ(level.source->outputAudioMixerGroup()->name, "Russian");
}

}  // namespace
