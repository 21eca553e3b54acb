/*
 * Tests props that animate on a timer, from a text of layer weights or on a tap. The timer cases
 * count replays without touching the timer: a controller steps from state "0" to "1" and onwards
 * on each "Show" trigger, and Triggers watches the state name change frame by frame. The weight
 * cases share one three-layer animator and read the weights back after each call. Objects get a
 * first tw.Frame() once they are built, before a test measures or taps them.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "game/level/props/AnimationDelay.h"
#include "game/level/props/Level1Dragofly.h"
#include "game/level/props/Level2Bogomol.h"
#include "game/level/props/Level2Spider.h"
#include "game/level/props/WeightAnimationControl.h"
#include "tests/game/level/props/PropKit.h"

namespace finder_test {
namespace {

using engine::AudioEvent;

constexpr double kFine = 1.0 / 64;  // exact in binary, so the timers add up exactly

class AmbientTest : public FinderFixture {
public:
    // The base set-up comes first, as the lines after it change what it prepared. The language
    // decides the mixer group the sounds are expected in, "Mixer/Italian".
    void SetUp() override {
        FinderFixture::SetUp();
        tw.SetFrameLength(kFine);
        SetLanguage(GameLanguage::Italian);
    }

    // An AnimationDelay on an object whose controller counts its "Show" triggers.
    game::AnimationDelay* Ambient(const std::string& name, float from, float to,
                                  const std::vector<float>& clips, bool withSound = true) {
        // The batch lives until the return, so the pause range and the clip are in place before
        // the component wakes. Filling them in after that would be too late for a pause drawn at
        // the start.
        engine::World::Batch batch(tw.world());
        GameObject* o = Picture(name, {0, 0});
        // Eight states run from "0" to "7" and the last leads nowhere, so at most seven triggers
        // can be seen on one object.
        o->AddComponent<engine::Animator>()->controller =
            CountingController("Show", engine::AnimatorParameterType::Trigger, 8, clips);
        auto* ambient = o->AddComponent<game::AnimationDelay>();
        ambient->FromDelay = from;
        ambient->ToDelay = to;
        if (withSound) ambient->playClip = Sound("chirp", 0.2);
        return ambient;
    }

    // Runs `seconds` and returns the times (from the first frame) at which the count rose.
    std::vector<double> Triggers(game::AnimationDelay* ambient, double seconds, double start) {
        // Compares the state after each frame with the one before it, so a change is timed to the
        // end of its frame and two triggers within one frame would count as one.
        engine::Animator* animator = ambient->GetComponent<engine::Animator>();
        std::vector<double> times;
        std::string last = animator->CurrentStateName(0);
        while (now() < start + seconds) {
            tw.Frame();
            const std::string state = animator->CurrentStateName(0);
            if (state != last) times.push_back(now() - start);
            last = state;
        }
        return times;
    }
};

TEST_F(AmbientTest, ReplaysAfterThePauseThenEveryClipPlusPauseWithTheSoundHalfASecondLater) {
    struct Case {
        std::vector<float> clips;
        double period;
    };
    // Only clips longer than 1 s count, the last of them; exactly 1 s does not.
    const std::vector<Case> cases = {{{0.8f, 2.5f}, 5.5}, {{0.8f, 1.0f}, 3.0}, {{}, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        // Forgets the sounds of the case before, since exactly three are counted below.
        device().ClearEvents();
        game::AnimationDelay* ambient = Ambient("Bird" + std::to_string(c.clips.size()), 3, 3,
                                                c.clips);
        tw.Frame();  // its first frame
        // Steps back over the frame just run, so that the first pause is measured from before it.
        const double first = now() - kFine;
        // With clips of 0.8 and 2.5 the period is 2.5 + 3 = 5.5, so this runs 14.1 s. The third
        // trigger is due at 3 + 11 s plus three lost frames, about 14.05, which the extra 0.1
        // covers; a fourth is far off.
        const std::vector<double> times = Triggers(ambient, 3 + 2 * c.period + 0.1, first);
        ASSERT_EQ(times.size(), 3u) << testing::PrintToString(times);
        tw.Advance(0.6);  // the last sound
        // Strictly past the pause; the frame that fires loses its own time, as it always has.
        EXPECT_NEAR(times[0], 3 + kFine, 1e-9);
        EXPECT_NEAR(times[1] - times[0], c.period + kFine, 1e-9);
        EXPECT_NEAR(times[2] - times[1], c.period + kFine, 1e-9);
        const auto sounds = device().EventsOf(AudioEvent::Kind::OneShot, "chirp");
        ASSERT_EQ(sounds.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(sounds[i].time - first - times[i], 0.5, 1e-9);
            EXPECT_EQ(sounds[i].group, "Mixer/Italian");
        }
        // Removes the object before the next case, so its timer cannot add sounds to that count.
        engine::Destroy(ambient->gameObject());
        tw.Frame();
    }
}

TEST_F(AmbientTest, LogsItsPauseAndDrawsItWithinTheRange) {
    // A fixed seed makes the twenty draws below the same on each run.
    engine::Random::InitState(7);
    // A range with equal ends leaves one possible pause, so the logged text is known: the object's
    // name followed directly by the number, with or without a sound.
    Ambient("Owl", 3, 3, {}, false);
    Ambient("Hen", 2.5f, 2.5f, {});
    std::vector<game::AnimationDelay*> drawn;
    for (int i = 0; i < 20; ++i) drawn.push_back(Ambient("Bat" + std::to_string(i), 2, 4, {}));
    tw.Frame();
    EXPECT_EQ(tw.log().Count("Частота анимации Owl3"), 1);
    EXPECT_EQ(tw.log().Count("Частота анимации Hen2.5"), 1);
    // Each bound starts at the opposite end of the range, so draws inside it pull low down and
    // high up. If all twenty pauses were equal, both would end on the same value and the last
    // check would fail.
    float low = 4, high = 2;
    for (auto* a : drawn) {
        low = std::min(low, a->timeAnimation);
        high = std::max(high, a->timeAnimation);
    }
    EXPECT_GE(low, 2);
    EXPECT_LE(high, 4);
    EXPECT_LT(low, high) << "each object draws its own pause";
}

TEST_F(AmbientTest, APauseRangeThatWouldFireEveryFrameKeepsItStill) {
    // Covers a pause of zero, a range that reaches below zero and one whose ends are swapped.
    for (auto [from, to] : std::vector<std::pair<float, float>>{{0, 0}, {-1, 2}, {4, 2}}) {
        SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to));
        game::AnimationDelay* ambient = Ambient("Still", from, to, {});
        EXPECT_FALSE(ambient->ContentProblems().empty());
        tw.Frame();
        // A replay on every frame would change the state within the first few of these 64 frames.
        EXPECT_TRUE(Triggers(ambient, 1, now()).empty());
        EXPECT_TRUE(tw.log().Contains("would replay every frame"));
        engine::Destroy(ambient->gameObject());
        tw.Frame();
    }
}

class WeightTest : public AmbientTest {
public:
    engine::Animator* animator = nullptr;
    game::WeightAnimationControl* control = nullptr;
    void SetUp() override {
        AmbientTest::SetUp();
        GameObject* o = Picture("Dragonfly", {0, 0});
        auto c = CountingController("Show", engine::AnimatorParameterType::Trigger, 1);
        // The controller already has "Base" as layer 0, so "Fly" becomes layer 1 and "Wings" layer
        // 2, the two that Weights reads. Adding them in another order would swap the expected
        // pairs.
        c->AddLayer("Fly", 0).AddState("Still");
        c->AddLayer("Wings", 0).AddState("Still");
        animator = o->AddComponent<engine::Animator>();
        animator->controller = c;
        control = o->AddComponent<game::WeightAnimationControl>();
        tw.Frame();
    }
    std::vector<float> Weights() { return {animator->GetLayerWeight(1), animator->GetLayerWeight(2)}; }
};

TEST_F(WeightTest, SetsThePairsInOrderAndStopsAtTheFirstBadPiece) {
    struct Case {
        const char* data;
        std::vector<float> weights;  // from 0, 0
        bool error;
    };
    // Pairs are applied as they are read and not undone: in "1,1|2,0,5" layer 1 keeps its 1 while
    // the second piece fails and layer 2 stays at 0.
    const std::vector<Case> cases = {
        {"1,0.5", {0.5f, 0}, false},
        {"1,1|2,0.25", {1, 0.25f}, false},
        {" 2 , 1 ", {0, 1}, false},
        {"1,1|", {1, 0}, true},          // a trailing bar: an empty piece
        {"1,1|2,0,5", {1, 0}, true},     // a comma for a decimal point
        {"2,abc|1,1", {0, 0}, true},     // not a number: nothing after it either
        {"1;1", {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // Weights and log lines outlive a row, so both are reset; otherwise an earlier row could
        // satisfy a later one.
        animator->SetLayerWeight(1, 0);
        animator->SetLayerWeight(2, 0);
        tw.log().Clear();
        control->SetWeight(c.data);
        // Exact comparison works because 0, 0.25, 0.5 and 1 have exact float values.
        EXPECT_EQ(Weights(), c.weights);
        EXPECT_EQ(tw.log().Contains("is not \"layer,weight\""), c.error);
    }
}

TEST_F(WeightTest, TheDragonflyFliesOnLayerOne) {
    auto* dragonfly = animator->gameObject()->AddComponent<game::Level1Dragofly>();
    tw.Frame();
    // No frame runs between the calls and the checks, so the weight has to change within the call
    // itself.
    dragonfly->StartFly();
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1);
    dragonfly->StopFly();
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);
}

// The mantis and the spider play their state on the first tap only.
TEST_F(AmbientTest, MantisAndSpiderReactOnce) {
    // The controller has the single state "0" without transitions, and no transition leads to the
    // added state, so reaching it takes a direct Play.
    auto make = [this](const std::string& name, engine::Vec2 at, const char* state) {
        GameObject* o = Picture(name, at);
        o->AddComponent<engine::Button>();
        auto c = CountingController("Show", engine::AnimatorParameterType::Trigger, 1);
        c->layers[0].AddState(state);
        o->AddComponent<engine::Animator>()->controller = c;
        return o;
    };
    GameObject* mantis = make("Mantis", {-400, 0}, "BogomolStop");
    GameObject* spider = make("Spider", {400, 0}, "Spider");
    mantis->AddComponent<game::Level2Bogomol>();
    spider->AddComponent<game::Level2Spider>();
    tw.Frame();
    auto state = [](GameObject* o) { return o->GetComponent<engine::Animator>()->CurrentStateName(0); };
    TapAt(mantis);
    TapAt(spider);
    tw.Frame();
    EXPECT_EQ(state(mantis), "BogomolStop");
    EXPECT_EQ(state(spider), "Spider");
    // Back to the start: a second tap does not play the state again.
    mantis->GetComponent<engine::Animator>()->Play("0");
    // Without this return to "0", a second play would leave the same state name and go unnoticed.
    spider->GetComponent<engine::Animator>()->Play("0");
    tw.Frame();
    TapAt(mantis);
    TapAt(spider);
    tw.Frame();
    EXPECT_EQ(state(mantis), "0");
    EXPECT_EQ(state(spider), "0");
    EXPECT_EQ(tw.log().Count("BogomolStop"), 1);
}

}  // namespace
}  // namespace finder_test
