/*
 * Checks two ways in which a tap changes a canvas's sorting order: a hidden picture that trades
 * orders with another object for two seconds, and a plain prop that is raised to a fixed order and
 * later let down again. The fixtures give the canvases known, different orders, and the tests read
 * them back from the canvases themselves. A test runs one frame before it taps, so that the
 * components have started. The tests of the hidden picture also follow the find, the popup, the
 * sounds and the log.
 */
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/level/ChangeCanvasOrder.h"
#include "game/level/ChangeCanvasOrderByClick.h"
#include "tests/game/level/FinderTestKit.h"

namespace finder_test {
namespace {

using game::ActionType;
using game::ChangeCanvasOrder;
using game::ChangeCanvasOrderByClick;

// The finder starts at order 2 and its partner at 7, so an exchange shows on both sides and cannot
// be mistaken for a plain raise.
class CanvasOrderTest : public FinderFixture {
public:
    GameObject* front = nullptr;  // the object the finder swaps with
    ChangeCanvasOrder* finder = nullptr;

    void SetUp() override {
        FinderFixture::SetUp();
        SetLanguage(GameLanguage::Spanish);
        front = Picture("Bush", {-600, 300});
        front->AddComponent<engine::Canvas>()->sortingOrder = 7;
        GameObject* o = Picture("HiddenOwl", {-600, 0});
        o->AddComponent<engine::Canvas>()->sortingOrder = 2;
        finder = o->AddComponent<ChangeCanvasOrder>();
        finder->AnimalName = "owl";
        finder->ChangeObject = front;
        FillClips(*finder, "owl");
    }
    int OwnOrder() { return finder->GetComponent<engine::Canvas>()->sortingOrder; }
    int FrontOrder() { return front->GetComponent<engine::Canvas>()->sortingOrder; }
};

TEST_F(CanvasOrderTest, ATapComesInFrontForTwoSecondsAndFindsTheItemKeepingTheButtons) {
    // A second finder for the same animal, to check that a find leaves its button alone as well.
    game::AnimalClick* otherOwl = Finder("owl", {600, 0}, "OtherOwl");
    tw.Frame();
    const double tapped = TapAt(finder->gameObject());
    EXPECT_EQ(OwnOrder(), 7);
    EXPECT_EQ(FrontOrder(), 2);
    EXPECT_TRUE(Found("owl"));
    // Gives a removal of the buttons the frame it would need to take effect.
    tw.Frame();
    EXPECT_NE(finder->GetComponent<engine::Button>(), nullptr);
    EXPECT_NE(otherOwl->GetComponent<engine::Button>(), nullptr);

    // Looks at every frame before the two seconds are over. The margin keeps rounding from adding
    // a check in the very frame where the orders go back.
    while (now() < tapped + 2 - 1e-9) {
        ASSERT_EQ(OwnOrder(), 7) << "at " << now() - tapped;
        tw.Frame();
    }
    EXPECT_EQ(OwnOrder(), 2);
    EXPECT_EQ(FrontOrder(), 7);
    // Runs on past the last expected sound at 1.75 s, so an extra one would appear in the list.
    tw.Advance(2);
    EXPECT_EQ(Played(finder->gameObject(), tapped),
              (std::vector<std::string>{"0.000 FotoShot -> Mixer/Spanish",
                                        "0.500 owl_es -> Mixer/Spanish",
                                        "1.750 owl_es_own -> Mixer/Spanish"}));
}

// Only a tap that gets past the open popup exchanges the orders.
TEST_F(CanvasOrderTest, ATapWhileThePopupIsOpenOnlyClosesIt) {
    tw.Frame();
    TapAt(finder->gameObject());
    tw.Advance(0.5);
    TapAt(finder->gameObject());  // closes the popup; no exchange
    // A second exchange would have put 2 back here.
    EXPECT_EQ(OwnOrder(), 7);
    EXPECT_EQ(device().EventsOf(engine::AudioEvent::Kind::OneShot, "FotoShot").size(), 1u)
        << "only the first tap's shutter";
    // The first tap's two seconds run out during this wait.
    tw.Advance(2);
    EXPECT_EQ(OwnOrder(), 2);
    EXPECT_EQ(FrontOrder(), 7);
}

TEST_F(CanvasOrderTest, HideAndShowSwapsItForTheOtherObjectWithoutAFind) {
    finder->ActionTypeAnimal = ActionType::HideAndShow;
    // Hidden beforehand, so that its being active later can only come from the tap.
    front->SetActive(false);
    tw.Frame();
    TapAt(finder->gameObject());
    EXPECT_FALSE(finder->gameObject()->activeSelf());
    EXPECT_TRUE(front->activeSelf());
    EXPECT_FALSE(Found("owl"));
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(OwnOrder(), 2);
    // Long enough for a find's sounds, due within 1.75 s, and for an exchange to run back after 2
    // s; neither may happen in this mode.
    tw.Advance(3);
    EXPECT_TRUE(device().events().empty());
}

TEST_F(CanvasOrderTest, WithoutTheOtherObjectItSaysSoAtStart) {
    // Removed before the first frame, because the check is made when the component starts.
    finder->ChangeObject = nullptr;
    tw.Frame();
    EXPECT_EQ(tw.log().Count("Required object not found"), 1);
}

// Content may set a mode number the game does not know: such a finder does nothing.
TEST_F(CanvasOrderTest, AnUnknownModeDoesNothing) {
    finder->ActionTypeAnimal = static_cast<ActionType>(5);
    tw.Frame();
    TapAt(finder->gameObject());
    EXPECT_TRUE(finder->gameObject()->activeSelf());
    EXPECT_EQ(OwnOrder(), 2);
    EXPECT_FALSE(Found("owl"));
}

// The prop is no finder: it has its own order, 3, and a target of 20, and no second object takes
// part.
class CanvasOrderByClickTest : public FinderFixture {
public:
    ChangeCanvasOrderByClick* prop = nullptr;

    void SetUp() override {
        FinderFixture::SetUp();
        GameObject* o = Picture("Flower", {600, 0});
        o->AddComponent<engine::Canvas>()->sortingOrder = 3;
        o->AddComponent<engine::Button>();
        prop = o->AddComponent<ChangeCanvasOrderByClick>();
        prop->_targetOrder = 20;
    }
    int Order() { return prop->GetComponent<engine::Canvas>()->sortingOrder; }
};

TEST_F(CanvasOrderByClickTest, ATapDuringTheRaisedPeriodStartsTheDelayAgain) {
    tw.Frame();
    // The order to return to is noted at the start, before any raise. Noted at the second tap, it
    // would be 20 and the prop would never come down.
    EXPECT_EQ(prop->_baseOrder, 3);
    const double first = TapAt(prop->gameObject());
    EXPECT_EQ(Order(), 20);
    // The two frames taken off are used up by tapping; the assertion below confirms that the taps
    // are 1.5 s apart.
    tw.Advance(1.5 - 2 * kFrame);
    const double second = TapAt(prop->gameObject());
    ASSERT_DOUBLE_EQ(second - first, 1.5);
    // This end is 2 s after the second tap. Had the first tap's delay kept running, the order
    // would have dropped at first + 2.
    while (now() < first + 3.5 - 1e-9) {
        ASSERT_EQ(Order(), 20) << "at " << now() - first;
        tw.Frame();
    }
    EXPECT_EQ(Order(), 3);
}

TEST_F(CanvasOrderByClickTest, WithoutRevertTheOrderStaysRaised) {
    prop->IsRevertOrder = false;
    tw.Frame();
    TapAt(prop->gameObject());
    // Five times the delay after which the order would otherwise go back.
    tw.Advance(10);
    EXPECT_EQ(Order(), 20);
}

}  // namespace
}  // namespace finder_test
