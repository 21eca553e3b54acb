#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "game/app/AccountData.h"
#include "game/level/props/AlphaGraphicAnimation.h"
#include "game/level/props/ShowOtherObject.h"
#include "tests/game/level/FinderTestKit.h"

namespace finder_test {
namespace {

using engine::AudioEvent;
using game::AlphaGraphicAnimation;
using game::ShowOtherObject;

float AlphaOf(GameObject* o) {
    auto* group = o->GetComponent<engine::CanvasGroup>();
    return group ? group->alpha : 1.0f;
}

AlphaGraphicAnimation* FadeOf(GameObject* o) {
    for (auto* fade : o->GetComponents<AlphaGraphicAnimation>())
        if (!fade->isDestroying()) return fade;
    return nullptr;
}

// A prop ("Chest") over the left of the level; what it shows, fades and hides lies to the
// right. "Lid" is a picture it fades, "Marker" a plain object it switches.
class ShowOtherObjectTest : public FinderFixture {
public:
    ShowOtherObject* prop = nullptr;
    GameObject* shown = nullptr;
    GameObject* lid = nullptr;
    GameObject* marker = nullptr;
    GameObject* always = nullptr;
    GameObject* never = nullptr;

    void SetUp() override {
        FinderFixture::SetUp();
        SetLanguage(GameLanguage::Spanish);
        shown = Picture("Open", {400, 300});
        shown->SetActive(false);
        lid = Picture("Lid", {400, 0});
        marker = testing_support::CreateUiObject(tw, "Marker", levelObject);
        always = testing_support::CreateUiObject(tw, "Always", levelObject);
        always->SetActive(false);
        never = testing_support::CreateUiObject(tw, "Never", levelObject);
    }

    // The prop, its fields set before it wakes as the content loader sets them.
    template <class Configure>
    ShowOtherObject* MakeProp(const std::string& name, Configure configure) {
        engine::World::Batch batch(tw.world());
        GameObject* o = Picture(name, {-400, 0});
        prop = o->AddComponent<ShowOtherObject>();
        prop->NewGameObject = shown;
        prop->EnableOtherObjects = {lid, marker};
        prop->ShowOther = {always};
        prop->HideOther = {never};
        prop->playClip = Sound("creak", 1.5);
        configure(*prop);
        return prop;
    }
    ShowOtherObject* MakeProp() {
        return MakeProp("Chest", [](ShowOtherObject&) {});
    }
    GameObject* own() { return prop->gameObject(); }
    std::size_t OneShots() {
        return device().EventsOf(AudioEvent::Kind::OneShot, "creak").size();
    }
};

// Each tap (called as the button would) and what the scene shows after it.
struct TapRow {
    bool toggle;
    int tap;  // 1-based
    bool newShown, ownShown;
    float lidFrom, lidTarget;  // the fade of the picture
    bool markerShown;
    std::size_t soundsSoFar;
};

TEST_F(ShowOtherObjectTest, TapsFollowTheBehaviourTable) {
    const std::vector<TapRow> rows = {
        {false, 1, true, false, 1, 0, false, 1}, {false, 2, true, false, 1, 0, false, 2},
        {true, 1, true, false, 0, 1, true, 1},   {true, 2, false, true, 1, 0, false, 1},
        {true, 3, true, false, 0, 1, true, 2},
    };
    for (bool toggle : {false, true}) {
        SCOPED_TRACE(toggle ? "toggle" : "not a toggle");
        device().ClearEvents();
        MakeProp(toggle ? "Toggle" : "Plain", [toggle](ShowOtherObject& p) { p.IsToggle = toggle; });
        tw.Frame();
        EXPECT_FALSE(lid->activeSelf()) << "hidden before the first frame";
        EXPECT_FALSE(marker->activeSelf());
        for (const TapRow& row : rows) {
            if (row.toggle != toggle) continue;
            SCOPED_TRACE("tap " + std::to_string(row.tap));
            never->SetActive(true);
            prop->OnClick();
            EXPECT_EQ(shown->activeSelf(), row.newShown);
            EXPECT_EQ(own()->activeSelf(), row.ownShown);
            EXPECT_TRUE(lid->activeSelf()) << "a faded picture stays active";
            EXPECT_FLOAT_EQ(AlphaOf(lid), row.lidFrom);
            ASSERT_NE(FadeOf(lid), nullptr);
            EXPECT_FLOAT_EQ(FadeOf(lid)->_targetAlpha, row.lidTarget);
            EXPECT_EQ(marker->activeSelf(), row.markerShown);
            EXPECT_TRUE(always->activeSelf());
            EXPECT_FALSE(never->activeSelf());
            EXPECT_EQ(OneShots(), row.soundsSoFar);
            tw.Frame();
        }
        engine::Destroy(own());
        tw.Frame();
    }
}

// Hiding an object cuts its sources: the tap sound of a prop that hides itself goes on
// elsewhere, routed and regulated as the prop's own source would be.
TEST_F(ShowOtherObjectTest, APropThatHidesItselfIsHeardToTheEnd) {
    game::AccountData::VolumeSounds(0.3f);
    MakeProp();
    tw.Frame();
    tw.Frame();
    const double tapped = TapAt(own());
    ASSERT_FALSE(own()->activeSelf());
    tw.Advance(2);
    const auto starts = device().EventsOf(AudioEvent::Kind::OneShot, "creak");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(starts[0].time, tapped, 1e-9);
    EXPECT_EQ(starts[0].group, "Mixer/Spanish");
    EXPECT_FLOAT_EQ(starts[0].volume, 0.3f);
    EXPECT_TRUE(device().EventsOf(AudioEvent::Kind::Stop, "creak").empty())
        << testing::PrintToString(device().Lines());
    const auto ends = device().EventsOf(AudioEvent::Kind::End, "creak");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0].time, tapped + 1.5, 1e-6);

    // A parent turns the sounds down: the next tap is not heard.
    game::AccountData::VolumeSounds(0);
    own()->SetActive(true);
    tw.Frame();
    tw.Frame();
    TapAt(own());
    const auto again = device().EventsOf(AudioEvent::Kind::OneShot, "creak");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_FLOAT_EQ(again[1].volume, 0.0f);
}

TEST_F(ShowOtherObjectTest, ALoopingToggleStartsAtOnceAndItsOffTapSilencesEverything) {
    MakeProp("Radio", [](ShowOtherObject& p) {
        p.IsToggle = true;
        p.IsHideMainObject = false;
        p.PlayOnAwake = true;
        p.EnableOtherObjects.clear();
    });
    tw.Frame();
    const auto loops = device().EventsOf(AudioEvent::Kind::Play, "creak");
    ASSERT_EQ(loops.size(), 1u) << "the loop plays from creation";
    TapAt(own());
    EXPECT_EQ(OneShots(), 1u) << "the first tap adds the clip once more";
    EXPECT_TRUE(prop->source->isPlaying());
    tw.Advance(0.5);
    TapAt(own());
    EXPECT_FALSE(prop->source->isPlaying());
    const auto stops = device().EventsOf(AudioEvent::Kind::Stop, "creak");
    EXPECT_EQ(stops.size(), 2u) << "the loop and the one-shot: " << testing::PrintToString(device().Lines());
    EXPECT_TRUE(own()->activeSelf());
}

// 32 steps of 0.03 in 32-bit floats, then the snap: 33 frames whatever their length.
TEST_F(ShowOtherObjectTest, AFullFadeTakesThirtyThreeFramesAtAnyFrameRate) {
    MakeProp("Curtain", [](ShowOtherObject& p) {
        p.IsToggle = true;
        p.IsHideMainObject = false;
    });
    tw.Frame();
    for (double frame : {1.0 / 60, 1.0 / 20}) {
        for (float target : {1.0f, 0.0f}) {
            SCOPED_TRACE(target);
            tw.SetFrameLength(frame);
            prop->OnClick();
            int frames = 0;
            while (FadeOf(lid) && frames < 100) {
                tw.Frame();
                ++frames;
            }
            EXPECT_EQ(frames, 33);
            EXPECT_EQ(AlphaOf(lid), target) << "exactly the target after the snap";
            ASSERT_NE(lid->GetComponent<engine::CanvasGroup>(), nullptr) << "the group stays";
        }
    }
}

// A picture faded out no longer hides the item below it from the child, even while it fades.
TEST_F(ShowOtherObjectTest, APictureFadingOutLetsTapsThroughToWhatLiesBelow) {
    game::AnimalClick* cat = Finder("cat", {400, 0});
    lid->SetSiblingIndex(levelObject->childCount() - 1);  // drawn over the cat
    MakeProp("Curtain", [](ShowOtherObject& p) {
        p.IsToggle = true;
        p.IsHideMainObject = false;
    });
    tw.Frame();
    TapAt(own());  // the lid fades in over the cat
    tw.Frames(40);
    ASSERT_FLOAT_EQ(AlphaOf(lid), 1);
    EXPECT_EQ(testing_support::TapPointOf(tw, cat->gameObject()), std::nullopt)
        << "covered while shown";
    TapAt(own());  // the lid fades out
    tw.Frame();
    EXPECT_GT(AlphaOf(lid), 0.5f) << "still fading";
    TapAt(cat->gameObject());
    EXPECT_TRUE(Found("cat"));
}

// A tap during a fade reuses it: the alpha jumps to the new start and heads for the new
// target.
TEST_F(ShowOtherObjectTest, ATapDuringAFadeRestartsItFromTheOtherEnd) {
    MakeProp("Curtain", [](ShowOtherObject& p) {
        p.IsToggle = true;
        p.IsHideMainObject = false;
    });
    tw.Frame();
    prop->OnClick();
    tw.Frames(5);
    AlphaGraphicAnimation* fade = FadeOf(lid);
    ASSERT_NE(fade, nullptr);
    EXPECT_NEAR(AlphaOf(lid), 0.15f, 1e-5);
    prop->OnClick();
    EXPECT_EQ(FadeOf(lid), fade);
    EXPECT_EQ(lid->GetComponents<AlphaGraphicAnimation>().size(), 1u);
    EXPECT_FLOAT_EQ(AlphaOf(lid), 1);
    EXPECT_FLOAT_EQ(fade->_targetAlpha, 0);
    tw.Frame();
    EXPECT_NEAR(AlphaOf(lid), 0.97f, 1e-5);
}

// Calls the prop's tap handler in LateUpdate when armed: after the fades' Update of the frame.
class LateTapper : public engine::Component {
public:
    engine::Ref<ShowOtherObject> prop;
    bool armed = false;
    void LateUpdate() override {
        if (!armed) return;
        armed = false;
        prop->OnClick();
    }
};

TEST_F(ShowOtherObjectTest, ATapInTheFrameAFadeEndsStillStartsTheNextFade) {
    MakeProp("Curtain", [](ShowOtherObject& p) {
        p.IsToggle = true;
        p.IsHideMainObject = false;
    });
    auto* tapper = levelObject->AddComponent<LateTapper>();
    tapper->prop = prop;
    tw.Frame();
    prop->OnClick();  // fade in
    tw.Frames(32);
    ASSERT_NE(FadeOf(lid), nullptr);
    tapper->armed = true;
    tw.Frame();  // the fade ends in Update; the tap comes after it
    ASSERT_NE(FadeOf(lid), nullptr) << "the tap got a fade that lives on";
    EXPECT_FLOAT_EQ(FadeOf(lid)->_targetAlpha, 0);
    tw.Frames(40);
    EXPECT_EQ(AlphaOf(lid), 0.0f);
    EXPECT_EQ(FadeOf(lid), nullptr);
}

TEST_F(ShowOtherObjectTest, WithRaycastTargetOffItsImageTakesExactlyOneTap) {
    MakeProp("Bell", [](ShowOtherObject& p) {
        p.IsHideMainObject = false;
        p.IsRaycastTarget = false;
    });
    tw.Frame();
    const auto point = testing_support::TapPointOf(tw, own());
    ASSERT_TRUE(point);
    testing_support::Tap(tw, *point);
    EXPECT_EQ(OneShots(), 1u);
    testing_support::Tap(tw, *point);
    testing_support::Tap(tw, *point);
    EXPECT_EQ(OneShots(), 1u);
    EXPECT_TRUE(own()->activeSelf());
}

// Opening a prop that is itself an item finds it, and takes its finder off.
TEST_F(ShowOtherObjectTest, APropThatIsAnItemIsFoundByItsTapAndLosesItsFinder) {
    MakeProp("Box", [this](ShowOtherObject& p) {
        p.IsHideMainObject = false;
        p.IsRemoveHandlersAfterClick = true;
        auto* finder = p.gameObject()->AddComponent<game::AnimalClick>();
        finder->AnimalName = "fox";
        FillClips(*finder, "fox");
    });
    tw.Frame();
    TapAt(own());
    EXPECT_TRUE(Found("fox"));
    EXPECT_TRUE(shown->activeSelf());
    tw.Frame();
    EXPECT_EQ(own()->GetComponent<game::AnimalClick>(), nullptr);
}

}  // namespace
}  // namespace finder_test
