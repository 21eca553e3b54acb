/*
 * Drives tap-activated props with simulated taps and stepped frames, then checks the animator
 * state, flag, sounds or active state that results. The base fixture makes a button without any
 * prop and each test adds its own; the drum fixture extends it with an audio source, an animator
 * and three timed sounds. A frame is stepped before the prop is first used, and where a delay
 * matters the time returned by the tap serves as zero for it. Clock loops then walk up to a
 * deadline and check both sides of it.
 */
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/app/AccountData.h"
#include "game/app/VolumeRegulator.h"
#include "game/level/props/DrumAnimation.h"
#include "game/level/props/PlayOtherAnimation.h"
#include "game/level/props/ShowDisableObject.h"
#include "game/level/props/StartAnimationByClick.h"
#include "tests/game/level/props/PropKit.h"

namespace finder_test {
namespace {

using engine::AudioEvent;

class TapAnimationTest : public FinderFixture {
public:
    GameObject* Tappable(const std::string& name) {
        GameObject* o = Picture(name, {-400, 0});
        o->AddComponent<engine::Button>();
        return o;
    }
    std::string State(engine::Animator* a) { return a->CurrentStateName(0); }
};

// Delays run side by side here: the tap at 0.25 s neither restarts nor swallows the first one.
// With a delay of 1 the state moves to "1" at 1 s and to "2" at 1.25 s after the first tap.
TEST_F(TapAnimationTest, TwoTapsWithinTheDelayFireTheTriggerTwiceEachAfterTheDelay) {
    GameObject* o = Tappable("Frog");
    engine::Animator* animator = o->AddComponent<engine::Animator>();
    animator->controller = CountingController("Show", engine::AnimatorParameterType::Trigger, 4);
    auto* prop = o->AddComponent<game::StartAnimationByClick>();
    prop->_delay = 1;
    tw.Frame();
    const double first = TapAt(o);
    tw.Advance(0.25);
    const double second = TapAt(o);
    // The 1e-9 margin absorbs rounding in the summed frame times; without it a clock a hair short
    // of the deadline would cost one more frame.
    while (now() < first + 1 - 1e-9) {
        ASSERT_EQ(State(animator), "0") << "at " << now() - first;
        tw.Frame();
    }
    EXPECT_EQ(State(animator), "1");
    while (now() < second + 1 - 1e-9) tw.Frame();
    EXPECT_EQ(State(animator), "2");
    tw.Advance(2);
    EXPECT_EQ(State(animator), "2");
}

class DrumTest : public TapAnimationTest {
public:
    GameObject* drumObject = nullptr;
    game::DrumAnimation* drum = nullptr;
    engine::Animator* animator = nullptr;

    void SetUp() override {
        TapAnimationTest::SetUp();
        // 1/64 is exact in binary, so 0.125, 0.25 and 0.5 s are exactly 8, 16 and 32 frames and
        // the waits below gather no rounding error.
        tw.SetFrameLength(1.0 / 64);
        drumObject = Tappable("Drum");
        drumObject->AddComponent<engine::AudioSource>();
        animator = drumObject->AddComponent<engine::Animator>();
        animator->controller = CountingController("Play", engine::AnimatorParameterType::Bool, 1);
        drum = drumObject->AddComponent<game::DrumAnimation>();
        drum->_delay = 0.25f;
        // The middle entry lasts 1 where its neighbours last 0.5, so a flag time that ignored the
        // entry would be noticed.
        drum->_audioClips = {{Sound("boom1", 0.5), 0.5f}, {Sound("boom2", 0.5), 1},
                             {Sound("boom3", 0.5), 0.5f}};
    }
    std::vector<std::string> Sounds() {
        std::vector<std::string> clips;
        for (const auto& e : device().EventsOf(AudioEvent::Kind::Play)) clips.push_back(e.clip);
        return clips;
    }
    bool Flag() { return animator->GetBool("Play"); }
};

TEST_F(DrumTest, TapsPlayTheSoundsInOrderAndWrapWithTheFlagOnWhileEachLasts) {
    tw.Frame();
    for (int tap = 0; tap < 4; ++tap) {
        const double at = TapAt(drumObject);
        EXPECT_FALSE(Flag()) << "not before the delay";
        while (now() < at + 0.25 - 1e-9) tw.Frame();
        EXPECT_TRUE(Flag());
        // The count runs 1, 2, 3 and then 1 again: it stays at 3 after the last sound and wraps on
        // the following tap.
        EXPECT_EQ(drum->_clickCount, tap % 3 + 1);
        tw.Advance(tap % 3 == 1 ? 1.0 : 0.5);
        EXPECT_FALSE(Flag()) << "off after the entry's length";
        tw.Advance(0.5);
    }
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"boom1", "boom2", "boom3", "boom1"}));
}

// Unlike the trigger prop above, the drum has a single pending delay. The second tap at 0.125 s
// moves the sound from 0.25 to 0.375 s after the first, and the click count rises by one, not two.
TEST_F(DrumTest, ASecondTapDuringTheDelayStartsItAgainAndCountsOnlyOnce) {
    tw.Frame();
    TapAt(drumObject);
    tw.Advance(0.125);
    const double second = TapAt(drumObject);
    while (now() < second + 0.25 - 1e-9) {
        ASSERT_TRUE(Sounds().empty()) << "at " << now() - second;
        tw.Frame();
    }
    EXPECT_EQ(Sounds(), std::vector<std::string>{"boom1"});
    EXPECT_EQ(drum->_clickCount, 1);
    tw.Advance(2);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"boom1"});
}

TEST_F(DrumTest, ADrumWithNoSoundsPlaysNothing) {
    drum->_audioClips.clear();
    tw.Frame();
    TapAt(drumObject);
    TapAt(drumObject);
    tw.Advance(1);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(Flag());
    EXPECT_EQ(drum->_clickCount, 0);
}

// The switch keeps its own state, starting at off, and doesn't read the target. The first tap
// therefore sets an already active lamp to active, and only the second hides it.
TEST_F(TapAnimationTest, ShowDisableObjectStartsOffWhateverItsTargetShows) {
    GameObject* target = Picture("Lamp", {400, 0});  // active at load
    GameObject* o = Tappable("Switch");
    o->AddComponent<game::ShowDisableObject>()->showDisableObject = target;
    tw.Frame();
    const std::vector<bool> after = {true, false, true};
    for (bool shown : after) {
        TapAt(o);
        EXPECT_EQ(target->activeSelf(), shown);
    }
}

TEST_F(TapAnimationTest, PlayOtherAnimationFreezesItselfAndStartsTheOther) {
    GameObject* o = Tappable("Bird");
    auto* own = o->AddComponent<engine::Animator>();
    auto* other = Picture("Nest", {400, 0})->AddComponent<engine::Animator>();
    // Starts from 0 so that the final speed of 1 can only come from the call under test.
    other->speed = 0;
    auto* prop = o->AddComponent<game::PlayOtherAnimation>();
    prop->OtherAnimation = other;
    prop->DefaultSpeed = 0.5f;
    tw.Frame();
    EXPECT_FLOAT_EQ(own->speed, 0.5f);
    prop->OnPlayOtherAnimation();
    EXPECT_FLOAT_EQ(own->speed, 0);
    EXPECT_FLOAT_EQ(other->speed, 1);
}

}  // namespace
}  // namespace finder_test
