#include <ostream>
#include <string>
#include <vector>

#include "tests/game/level/FinderTestKit.h"

namespace finder_test {
namespace {

struct LanguageCase {
    GameLanguage language;
    const char* code;   // of the clips the finder hands over
    const char* group;  // the finder's voice is routed to
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.code; }

class FinderLanguageTest : public FinderFixture,
                           public ::testing::WithParamInterface<LanguageCase> {};

// The tap hands the level the current language's clips and the finder's own voice: the
// shutter at once, the name after it, the item's sound as the popup closes, all from the
// finder's object through the language's group.
TEST_P(FinderLanguageTest, ATapReportsTheItemWithTheLanguagesClips) {
    const LanguageCase& c = GetParam();
    SetLanguage(c.language);
    game::AnimalClick* cat = Finder("cat", {-600, 0});
    tw.Frame();
    const double tapped = TapAt(cat->gameObject());
    EXPECT_TRUE(Found("cat"));
    EXPECT_TRUE(PopupOpen());
    tw.Advance(3);

    const std::string to = std::string(" -> Mixer/") + c.group;
    const std::string name = std::string("cat_") + c.code;
    EXPECT_EQ(Played(cat->gameObject(), tapped),
              (std::vector<std::string>{"0.000 FotoShot" + to, "0.500 " + name + to,
                                        "1.750 " + name + "_own" + to}));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, FinderLanguageTest,
    ::testing::Values(LanguageCase{GameLanguage::English, "en", "English"},
                      LanguageCase{GameLanguage::Russian, "ru", "Russian"},
                      LanguageCase{GameLanguage::Spanish, "es", "Spanish"},
                      LanguageCase{GameLanguage::Italian, "it", "Italian"},
                      LanguageCase{GameLanguage::Chinese, "zh", "English"},
                      LanguageCase{GameLanguage::German, "de", "English"},
                      LanguageCase{GameLanguage::None, "en", "English"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) {
        return std::string(info.param.code) + "_" + std::to_string(info.index);
    });

class FinderAnimalClickTest : public FinderFixture {
public:
    void SetUp() override {
        FinderFixture::SetUp();
        SetLanguage(GameLanguage::English);
    }
};

TEST_F(FinderAnimalClickTest, ATapWhileAPopupIsOpenOnlyClosesIt) {
    game::AnimalClick* cat = Finder("cat", {-600, 0});
    game::AnimalClick* dog = Finder("dog", {600, 0});
    tw.Frame();
    TapAt(cat->gameObject());
    ASSERT_TRUE(PopupOpen());
    auto* popup = level->currentIconPopupController.get();

    const double tapped = TapAt(dog->gameObject());
    EXPECT_FALSE(Found("dog"));
    EXPECT_TRUE(Played(dog->gameObject()).empty());
    ASSERT_TRUE(popup);
    EXPECT_NE(dog->GetComponent<engine::Button>(), nullptr);
    tw.Frame();  // the closing starts in the frame after the tap
    EXPECT_EQ(popup->GetComponent<engine::Animator>()->CurrentStateName(), "Close");

    // Once it has gone, the same finder finds its item.
    WaitForPopupToClose();
    EXPECT_LT(now() - tapped, 1.5);
    TapAt(dog->gameObject());
    EXPECT_TRUE(Found("dog"));
}

TEST_F(FinderAnimalClickTest, AFoundItemLosesItsButtonAndNoLongerReacts) {
    game::AnimalClick* cat = Finder("cat", {-600, 0});
    tw.Frame();
    TapAt(cat->gameObject());
    tw.Frame();  // the button goes at the end of the frame it was removed in
    EXPECT_EQ(cat->GetComponent<engine::Button>(), nullptr);
    WaitForPopupToClose();

    device().ClearEvents();
    TapAt(cat->gameObject());
    tw.Advance(2);
    EXPECT_TRUE(Played(cat->gameObject()).empty());
    EXPECT_FALSE(PopupOpen());
}

// With its button kept, a found item replays its own sound at once on every tap (a replay
// still running is cut short as a routine; the sound already started plays on) and shows no
// popup.
TEST_F(FinderAnimalClickTest, AFoundItemThatKeepsItsButtonReplaysItsOwnSound) {
    game::AnimalClick* cat = Finder("cat", {-600, 0});
    cat->IsRemoButtonAfterClick = false;
    tw.Frame();
    TapAt(cat->gameObject());
    WaitForPopupToClose();
    tw.Advance(4);  // the find's sounds are over
    ASSERT_NE(cat->GetComponent<engine::Button>(), nullptr);

    device().ClearEvents();
    const double first = TapAt(cat->gameObject());
    const engine::Coroutine firstReplay = cat->animalSound;
    tw.Advance(1);
    const double second = TapAt(cat->gameObject());
    ASSERT_DOUBLE_EQ(second - first, 1.25);
    EXPECT_NE(cat->animalSound, firstReplay);
    EXPECT_FALSE(tw->scheduler().IsRunning(firstReplay));
    EXPECT_FALSE(PopupOpen());
    tw.Advance(4);
    EXPECT_EQ(Played(cat->gameObject(), first),
              (std::vector<std::string>{"0.000 cat_en_own -> Mixer/English",
                                        "1.250 cat_en_own -> Mixer/English"}));
    EXPECT_FALSE(tw->scheduler().IsRunning(cat->animalSound));
}

TEST_F(FinderAnimalClickTest, AFoundItemTappedWhileAPopupIsOpenOnlyClosesIt) {
    game::AnimalClick* cat = Finder("cat", {-600, 0});
    cat->IsRemoButtonAfterClick = false;
    game::AnimalClick* dog = Finder("dog", {600, 0});
    tw.Frame();
    TapAt(cat->gameObject());
    WaitForPopupToClose();
    tw.Advance(4);
    TapAt(dog->gameObject());
    ASSERT_TRUE(PopupOpen());

    device().ClearEvents();
    TapAt(cat->gameObject());
    tw.Advance(1);
    EXPECT_TRUE(Played(cat->gameObject()).empty());
    EXPECT_FALSE(PopupOpen());
}

// ".staybtn" keeps every tap button of the item. The finder's own name then never matches
// an item, so the found item is not replayed either.
TEST_F(FinderAnimalClickTest, AStayButtonNameFindsTheItemAndKeepsTheButtons) {
    game::AnimalClick* cat = Finder("cat.staybtn", {-600, 0}, "Cat");
    game::AnimalClick* otherCat = Finder("cat", {600, 0}, "OtherCat");
    tw.Frame();
    TapAt(cat->gameObject());
    tw.Frame();
    EXPECT_TRUE(Found("cat"));
    EXPECT_NE(cat->GetComponent<engine::Button>(), nullptr);
    EXPECT_NE(otherCat->GetComponent<engine::Button>(), nullptr);
    EXPECT_EQ(Played(cat->gameObject()).size(), 1u) << "the shutter plays at once";

    WaitForPopupToClose();
    tw.Advance(4);
    device().ClearEvents();
    TapAt(cat->gameObject());
    tw.Advance(4);
    EXPECT_TRUE(Played(cat->gameObject()).empty());
    EXPECT_FALSE(PopupOpen());
}

TEST_F(FinderAnimalClickTest, AFinderWithoutANameSaysSoOnceAndStillReportsTaps) {
    game::AnimalClick* unnamed = Finder("", {-600, 0}, "Unnamed");
    tw.Frame();
    EXPECT_EQ(tw.log().Count("Animal name not defined"), 1);
    TapAt(unnamed->gameObject());
    tw.Frames(3);
    EXPECT_EQ(tw.log().Count("Animal name not defined"), 1);
    EXPECT_FALSE(PopupOpen());
    for (const char* item : {"cat", "dog", "owl", "fox"}) EXPECT_FALSE(Found(item)) << item;
}

// The shared level is found again in each new level scene, since the old one is gone.
TEST_F(FinderAnimalClickTest, FindersFindTheLevelOfTheirOwnScene) {
    game::AnimalClick::MainLevel = nullptr;
    Finder("cat", {-600, 0});
    tw.Frame();
    EXPECT_EQ(game::AnimalClick::MainLevel.get(), level);
}

}  // namespace
}  // namespace finder_test
