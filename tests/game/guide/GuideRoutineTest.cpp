/*
 * Runs a level's guide on a stepped clock and checks when its three figures show, speak, hide and
 * vanish. A table of cases feeds one parameterized test, in which each case's start function takes
 * a guide from its just-begun greeting into the routine to be timed; the single tests cover
 * cut-offs, silence, logging and the shared instance. The timeline tests set the language, make
 * the guide, set its waiting time and only then run a frame, because the greeting begins with that
 * frame. A waiting time of 1000 s keeps the idle prompt out of tests that are not about it.
 */
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/guide/GuideTestKit.h"

namespace guide_test {
namespace {

using engine::AudioEvent;

// Matches a whole line, so the right clip on the wrong mixer group does not count as spoken.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// One row of the timing table. The times are compared exactly, so clipSeconds must be a whole
// number of 1/8 s frames: 1.5 s is 12 frames, 2.5 s is 20.
struct RoutineCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    // Starts the routine on a guide whose greeting has just begun.
    std::function<void(GuideFixture&, PomsyGameController&)> start;
    // A pointer to member, because no figure exists yet when the table is built; each test
    // resolves it against its own fixture.
    GameObject* GuideFixture::*figure;
    // The English sets hold one clip each, so index 0 is the only one that can be picked.
    const char* clip;
    double clipSeconds;
    // When false, the animator's state after the start is left unchecked.
    bool playsMove;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const RoutineCase& c, std::ostream* os) { *os << c.name; }

class GuideRoutineTest : public GuideFixture {};
// Adds only the parameter interface: the fixture is already a test class, and TestWithParam would
// bring in a second testing::Test base.
class GuideRoutineSteps : public GuideFixture, public ::testing::WithParamInterface<RoutineCase> {};

// Each routine: show at (-56.68, 0) at once, speak 1 s later, "Hide" when the clip is over,
// gone 1 s after that, with the guide idle and its idle time counted from then.
TEST_P(GuideRoutineSteps, ShowSpeakHideEndOnTime) {
    const RoutineCase& c = GetParam();
    SetLanguage(GameLanguage::English);
    GameObject* figure = this->*c.figure;
    // Well away from the expected place, so the position check below passes only if the routine
    // moves the figure.
    testing_support::RectOf(figure)->SetAnchoredPosition({300, 300});
    guide = MakeGuide();
    guide->waitSeconds = 1000;
    tw.Frame();  // the greeting starts
    c.start(*this, *guide);
    // Taken after the start function, since the idle prompt's one runs frames of its own until its
    // figure shows.
    const double t0 = now();
    const std::string clip = c.clip;

    // No frame runs between the start and these checks, so showing and placing the figure cannot
    // be left to a later frame.
    EXPECT_TRUE(figure->activeSelf());
    EXPECT_EQ(testing_support::RectOf(figure)->anchoredPosition(), engine::Vec2(-56.68f, 0));
    EXPECT_EQ(guide->currentAimator.get(), figure->GetComponent<engine::Animator>());
    EXPECT_TRUE(guide->currentIEnum);
    // For a routine that replaced the greeting, this also shows that the greeting's figure was put
    // away.
    for (GameObject* other : {helloFigure, wayFigure, whatFigure})
        if (other != figure) {
            EXPECT_FALSE(other->activeSelf()) << other->name();
        }
    if (c.playsMove) {
        EXPECT_EQ(State(figure), "PomsyMove");
    }

    // RunUntil tests its condition before each step, so it stops on the first frame where the
    // condition holds. For the applause the three stops are t0 + 1, t0 + 3.5 and t0 + 4.5.
    ASSERT_TRUE(RunUntil([&] { return Has(Spoken(), clip + " -> Mixer/English"); }));
    EXPECT_DOUBLE_EQ(now(), t0 + 1);
    ASSERT_TRUE(RunUntil([&] { return State(figure) == "Hidden"; }));
    EXPECT_DOUBLE_EQ(now(), t0 + 1 + c.clipSeconds);
    // Being in "Hidden" is not the end: the object stays active for one more second and is
    // switched off after that.
    EXPECT_TRUE(figure->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !figure->activeSelf(); }));
    EXPECT_DOUBLE_EQ(now(), t0 + 2 + c.clipSeconds);
    EXPECT_FALSE(guide->currentIEnum);
    EXPECT_EQ(guide->actionTime, 0);
    // A Stop event for the clip would mean that it was cut off instead of running to its end.
    EXPECT_TRUE(device().EventsOf(AudioEvent::Kind::Stop, clip).empty());
}

// The greeting needs no start function because it is already running. The progress prompt and the
// applause share one figure, and the argument of PlayWayPomsy picks between them.
INSTANTIATE_TEST_SUITE_P(
    Routines, GuideRoutineSteps,
    ::testing::Values(
        RoutineCase{"Greeting", [](GuideFixture&, PomsyGameController&) {},
                    &GuideFixture::helloFigure, "hello_en_0", 2, false},
        RoutineCase{"ProgressPrompt",
                    [](GuideFixture&, PomsyGameController& g) { g.PlayWayPomsy(false); },
                    &GuideFixture::wayFigure, "way_en_0", 1.5, false},
        RoutineCase{"Applause",
                    [](GuideFixture&, PomsyGameController& g) { g.PlayWayPomsy(true); },
                    &GuideFixture::wayFigure, "applause", 2.5, false},
        RoutineCase{"IdlePrompt",
                    [](GuideFixture& f, PomsyGameController& g) {
                        // Two frames' worth of waiting brings the idle prompt up at once. The long
                        // wait is put back afterwards so that the next prompt stays out of reach
                        // while this one is timed.
                        g.waitSeconds = 0.25f;
                        ASSERT_TRUE(f.RunUntil([&] { return f.whatFigure->activeSelf(); }));
                        g.waitSeconds = 1000;
                    },
                    &GuideFixture::whatFigure, "what_en_0", 1, true}),
    [](const ::testing::TestParamInfo<RoutineCase>& info) { return info.param.name; });

TEST_F(GuideRoutineTest, ANewRequestCutsOffTheRunningRoutineAtOnce) {
    SetLanguage(GameLanguage::English);
    guide = MakeGuide();
    guide->waitSeconds = 1000;
    tw.Frame();
    // Speech begins 1 s into the greeting, so this point is 0.5 s into a 2 s clip that would end
    // by itself at 3 s.
    tw.Advance(1.5);  // the greeting is half spoken
    ASSERT_EQ(Spoken(), std::vector<std::string>{"hello_en_0 -> Mixer/English"});

    guide->PlayWayPomsy(false);  // half of the group found
    // Checked without a frame in between: the call itself swaps the figures and stops the voice.
    EXPECT_FALSE(helloFigure->activeSelf());
    EXPECT_TRUE(wayFigure->activeSelf());
    EXPECT_EQ(device().EventsOf(AudioEvent::Kind::Stop, "hello_en_0").size(), 1u);
    EXPECT_EQ(State(helloFigure), "Idle") << "no hide animation for a cut-off figure";

    // The greeting never comes back: the progress prompt alone plays out.
    bool helloSeen = false;
    // Forty frames are 5 s, more than the 1 + 1.5 + 1 = 3.5 s the prompt needs. Looking at every
    // frame also catches a greeting figure that comes back only briefly.
    for (int i = 0; i < 40; ++i) {
        tw.Frame();
        helloSeen = helloSeen || helloFigure->activeSelf();
    }
    EXPECT_FALSE(helloSeen);
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"hello_en_0 -> Mixer/English",
                                                  "way_en_0 -> Mixer/English"}));
    EXPECT_FALSE(wayFigure->activeSelf());
    EXPECT_FALSE(guide->currentIEnum);
}

TEST_F(GuideRoutineTest, TheIdlePromptCutsOffAGreetingThatRunsTooLong) {
    SetLanguage(GameLanguage::English);
    guide = MakeGuide();
    guide->waitSeconds = 2.5f;  // the greeting takes 4 s, speaking from 1 s to 3 s
    tw.Frame();
    const double t0 = now();
    ASSERT_TRUE(RunUntil([&] { return whatFigure->activeSelf(); }));
    // Idle time counts from the guide's first frame (that frame's time included), greeting
    // or not.
    EXPECT_DOUBLE_EQ(now(), t0 + 2.5);
    // Idle time makes the same clean cut as a direct request: figure gone, clip stopped once, the
    // current animator handed over.
    EXPECT_FALSE(helloFigure->activeSelf());
    EXPECT_EQ(device().EventsOf(AudioEvent::Kind::Stop, "hello_en_0").size(), 1u);
    EXPECT_EQ(guide->currentAimator.get(), whatFigure->GetComponent<engine::Animator>());
}

TEST_F(GuideRoutineTest, StoppingAnIdleGuideChangesNothing) {
    SetLanguage(GameLanguage::English);
    guide = MakeGuide();
    guide->waitSeconds = 1000;
    tw.Frame();
    tw.Advance(5);  // the greeting is over
    ASSERT_FALSE(guide->currentIEnum);
    // Neither this figure nor this sound belongs to a running routine, so the stop below must
    // leave both alone.
    wayFigure->SetActive(true);
    guide->source->PlayOneShot(Voice("other", 3));

    guide->StopCurrentPomsy();
    EXPECT_TRUE(wayFigure->activeSelf());
    EXPECT_EQ(guide->source->oneShotCount(), 1);
    EXPECT_TRUE(device().EventsOf(AudioEvent::Kind::Stop).empty());
}

TEST_F(GuideRoutineTest, OnlyTheProgressPromptLogsAndItNamesTheClipAndLength) {
    SetLanguage(GameLanguage::English);
    guide = MakeGuide();
    guide->waitSeconds = 1000;
    tw.Frame();
    // The longest routine here, the applause, takes 1 + 2.5 + 1 = 4.5 s, so each wait of 5 s lets
    // one finish before the next begins.
    tw.Advance(5);
    guide->PlayWayPomsy(true);
    tw.Advance(5);
    guide->PlayWayPomsy(false);
    tw.Advance(5);
    // The whole log is compared, so a line from the greeting would fail the test too. Each entry
    // ends with the clip's length in seconds.
    EXPECT_EQ(tw.log().Texts(), (std::vector<std::string>{
                                    "Way Pomsy dclipapplause длина клипа 2.5",
                                    "Way Pomsy dclip длина клипа 1.5",
                                }));
    EXPECT_EQ(device().EventsOf(AudioEvent::Kind::OneShot, "applause").size(), 1u);
}

// Content with an empty set: the figure shows and hides as usual, without a line, and the
// error says which line is missing.
TEST_F(GuideRoutineTest, AnEmptySetLeavesTheFigureSilentAndSaysWhichLineIsMissing) {
    SetLanguage(GameLanguage::Italian);
    guide = MakeGuide();
    // Emptied before the first frame, when the greeting starts. The other languages keep their
    // clips, and none of them may be spoken instead.
    guide->helloClipsItalian.clear();
    guide->waitSeconds = 1000;
    tw.Frame();
    const double t0 = now();
    ASSERT_TRUE(RunUntil([&] { return !helloFigure->activeSelf(); }));
    // The usual timeline with a clip length of zero: 1 s before the line, then 1 s from hiding to
    // gone.
    EXPECT_DOUBLE_EQ(now(), t0 + 2);
    EXPECT_TRUE(Spoken().empty());
    // The message gives the language as a number, 3 for Italian.
    EXPECT_TRUE(tw.log().Contains("no greeting clip for language 3"));
    EXPECT_FALSE(guide->currentIEnum);
}

TEST_F(GuideRoutineTest, TheLastGuideCreatedIsTheInstanceAndLetsGoWhenDestroyed) {
    SetLanguage(GameLanguage::English);
    PomsyGameController* first = MakeGuide("First");
    guide = MakeGuide("Second");
    EXPECT_EQ(PomsyGameController::Instance.get(), guide);
    EXPECT_NE(first->source.get(), guide->source.get());
    EXPECT_EQ(guide->source->gameObject(), guide->gameObject());

    engine::Destroy(first->gameObject());
    engine::Destroy(guide->gameObject());
    // Both objects have to be gone before the instance and the subscriptions are looked at.
    tw.Frame();
    EXPECT_FALSE(PomsyGameController::Instance);
    EXPECT_FALSE(game::GamePreferences::ChangeLanguage.HasSubscribers());
    // A subscription left behind would call into a destroyed guide here.
    SetLanguage(GameLanguage::German);  // nobody left to hear it
}

}  // namespace
}  // namespace guide_test
