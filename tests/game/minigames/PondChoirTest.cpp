// The pond choir: the demonstration's timing, the child's attempt (right, wrong, too slow),
// the win, the conductor's wobble and replay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/minigames/PondMiniGame.h"
#include "tests/game/minigames/MiniGameTestKit.h"

namespace {

using minigame_test::GameWorld;

// The frame length GameWorld uses by default. Timing checks allow one frame of slack, because an
// event can only show up on a frame boundary.
constexpr double kFrame = 1.0 / 60.0;

// The fixture's one melody: frog 2, frog 1, frog 3 (indices 1, 0, 2).
const std::vector<std::string> kMelodyClips = {"croak_b", "croak_a", "croak_c"};

struct PondWorld : GameWorld {
    PondWorld() : GameWorld("PondGame") {}
    game::PondMiniGame& game() { return Get<game::PondMiniGame>("Level/Pond"); }
    // Objects are numbered from 1 but the melody's indices from 0, so frog(2) is index 1.
    engine::GameObject* frog(int n) { return Find("Level/Pond/Frog" + std::to_string(n)); }
    // Which notes are lit, as a string of 1 and 0.
    std::string Lit() {
        // Anything but the note's own grey sprite counts as lit. The string runs from Note1 to
        // Note3, so "110" means that the first two are lit.
        std::string lit;
        for (int n = 1; n <= 3; ++n) {
            auto& note = Get<game::Note>("Level/Pond/Row/Note" + std::to_string(n));
            lit += note.gameObject()->GetComponent<engine::Image>()->sprite == note._greySprite
                       ? '0'
                       : '1';
        }
        return lit;
    }
    // Starts the game as the level does; returns when its start-up ran.
    void Start() {
        // The frame after the call lets the game's start-up run, and startedAt is read after it,
        // so the expected croak times count from there.
        level->StartMiniGame();
        tw.Frame();
        startedAt = now();
    }
    // Advances to a fixed moment, not by a fixed amount. The last croak comes 4.0 s after the
    // start and the notes go grey 1.9 s later, at 5.9 s, so at 6 s the frogs accept taps.
    void ListenToTheDemonstration() { tw.Advance(startedAt + 6 - now()); }
    void Tap(int n) { ASSERT_TRUE(testing_support::TapObject(tw, frog(n))); }
    // The croaks started after time t (a tap's croak sounds at the end of the tap).
    std::vector<std::string> CroaksSince(double t) {
        std::vector<std::string> clips;
        // The small margin leaves out a croak that started exactly at t, so a test can take t from
        // now() right after an earlier croak.
        for (const auto& [time, clip] : Plays())
            if (time > t + 1e-9) clips.push_back(clip);
        return clips;
    }
    bool CroakPulse(int n) { return frog(n)->GetComponent<engine::Animator>()->GetBool("croak"); }
    double startedAt = 0;
};

TEST(PondChoirTest, TheConductorSingsASecondAfterStartUpThenTheNotesGoGrey) {
    PondWorld w;
    w.Start();
    EXPECT_EQ(w.Lit(), "000");
    // Each note stands at the height of the frog it shows.
    EXPECT_EQ(engine::RectTransform::Of(w.Find("Level/Pond/Row/Note1"))->anchoredPosition().y, 0);
    // The heights follow the frogs, not the notes' order: frog 1 stands at -40, frog 2 at 0 and
    // frog 3 at 40, so the melody 2, 1, 3 gives 0, -40, 40.
    EXPECT_EQ(engine::RectTransform::Of(w.Find("Level/Pond/Row/Note2"))->anchoredPosition().y, -40);
    EXPECT_EQ(engine::RectTransform::Of(w.Find("Level/Pond/Row/Note3"))->anchoredPosition().y, 40);

    std::vector<std::string> litWhenCroaking;
    ASSERT_TRUE(w.RunUntil([&] {
        // The condition doubles as a recorder. It runs as the frames go by and stores the lit
        // notes once for each new croak, so the strings show that a note is already lit when its
        // croak is first seen.
        if (w.Plays().size() > litWhenCroaking.size()) litWhenCroaking.push_back(w.Lit());
        return w.Plays().size() == 3;
    }, 5));
    const auto plays = w.Plays();
    // The first croak comes one second after the start and the others follow 1.5 s apart.
    const double expected[] = {1.0, 2.5, 4.0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(plays[i].second, kMelodyClips[i]);
        EXPECT_NEAR(plays[i].first - w.startedAt, expected[i], kFrame + 1e-6) << i;
    }
    EXPECT_EQ(litWhenCroaking, (std::vector<std::string>{"100", "110", "111"}));
    EXPECT_TRUE(w.game().IsConductorSinging());

    ASSERT_TRUE(w.RunUntil([&] { return w.Lit() == "000"; }, 3));
    // The last note stays lit for 1.9 s after its croak starts, and the conductor counts as
    // singing until then.
    EXPECT_NEAR(w.now() - plays[2].first, 1.9, kFrame + 1e-6);
    EXPECT_FALSE(w.game().IsConductorSinging());
}

TEST(PondChoirTest, TapsDuringTheDemonstrationDoNothing) {
    PondWorld w;
    w.Start();
    // 1.2 s lies between the first croak at 1.0 s and the second at 2.5 s, so the one lit note is
    // the demonstration's and neither tap may add to it or clear it.
    w.tw.Advance(1.2);
    const double t = w.now();
    w.Tap(1);
    w.Tap(3);
    EXPECT_TRUE(w.CroaksSince(t).empty());
    EXPECT_EQ(w.Lit(), "100");
}

TEST(PondChoirTest, APauseLongerThanTheTimerClearsTheAttempt) {
    PondWorld w;
    w.Start();
    w.ListenToTheDemonstration();
    w.Tap(2);
    EXPECT_EQ(w.Lit(), "100");
    // The limit lies between 1.4 s and 1.6 s after the last right tap. If the second tap did not
    // restart the timer, the next wait of 1.4 s would already have cleared the notes.
    w.tw.Advance(1.4);
    EXPECT_EQ(w.Lit(), "100");
    w.Tap(1);  // in time: the progress stays and the timer starts again
    EXPECT_EQ(w.Lit(), "110");
    w.tw.Advance(1.4);
    EXPECT_EQ(w.Lit(), "110");
    w.tw.Advance(0.2);
    EXPECT_EQ(w.Lit(), "000");
    EXPECT_EQ(w.game()._sequenceIndex, 0);
}

TEST(PondChoirTest, AWrongFrogClearsAtOnceStillCroaksAndTheMelodyStartsOver) {
    PondWorld w;
    w.Start();
    w.ListenToTheDemonstration();
    w.Tap(2);
    const double t = w.now();
    // After frog 2 the melody expects frog 1, so frog 3 is wrong here although it is the melody's
    // last croak.
    w.Tap(3);
    EXPECT_EQ(w.Lit(), "000");
    EXPECT_EQ(w.CroaksSince(t), std::vector<std::string>{"croak_c"});
    w.Tap(1);  // the melody's second croak, but the attempt starts at the first
    EXPECT_EQ(w.Lit(), "000");
    w.Tap(2);
    EXPECT_EQ(w.Lit(), "100");
}

// Looks, when its object is switched on by the win, at what the game's source is playing.
struct WinProbe : engine::Component {
    engine::Ref<engine::AudioSource> source;
    std::string clipAtWin = "(not won)";
    // The starting text tells a win that never switched the object on from one that found no clip,
    // which gives an empty string.
    void OnEnable() override {
        const auto& clip = source->clip();
        clipAtWin = clip ? clip->name() : "";
    }
};

TEST(PondChoirTest, TheWholeMelodyWinsBeforeTheLastCroakSoundsAndLaterCroaksChangeNoNote) {
    PondWorld w;
    auto* probe = w.Find("Level/Pond/After")->AddComponent<WinProbe>();
    // The source is set only after AddComponent. This works because the After object is still off
    // at that point, so OnEnable waits for the win.
    probe->source = w.Find("Level/Pond")->GetComponent<engine::AudioSource>();
    w.Start();
    w.ListenToTheDemonstration();
    w.Tap(2);
    w.Tap(1);
    EXPECT_FALSE(w.CompletionStored());
    const double t = w.now();
    w.Tap(3);
    // croak_a belongs to the tap before. Finding it still on the source proves that the win ran
    // before the last tap's clip was set.
    EXPECT_EQ(probe->clipAtWin, "croak_a") << "the winning croak's sound comes after the win";
    EXPECT_TRUE(w.game().isComplete());
    EXPECT_TRUE(w.CompletionStored());
    EXPECT_EQ(w.CroaksSince(t), std::vector<std::string>{"croak_c"});
    EXPECT_EQ(w.Lit(), "111");

    // A few frames pass so that the later tap is separate from the winning one and its croak can
    // be told apart by time.
    w.tw.Frames(5);
    const double later = w.now();
    w.Tap(1);
    EXPECT_EQ(w.CroaksSince(later), std::vector<std::string>{"croak_a"}) << "still croaks";
    EXPECT_EQ(w.Lit(), "111");
}

TEST(PondChoirTest, TheConductorWobblesAfterFiveQuietSecondsUntilTheNextCroak) {
    PondWorld w;
    auto& jelly = w.Get<game::JellyAnimation>("Level/Pond/Conductor");
    w.Start();
    ASSERT_TRUE(w.RunUntil([&] { return w.Plays().size() == 3; }, 5));
    const double lastCroak = w.Plays()[2].first;
    ASSERT_TRUE(w.RunUntil([&] { return jelly._isPlaying; }, 6));
    // The quiet time counts from the last croak, not from the end of the demonstration 1.9 s
    // later.
    EXPECT_NEAR(w.now() - lastCroak, 5, kFrame + 1e-6);
    w.tw.Advance(0.25);
    EXPECT_GT(jelly.transform()->localScale.x, 1.05f) << "it wobbles";
    // Any croak ends the wobble, and the scale must return to exactly 1 so that repeated wobbles
    // leave no drift behind.
    w.Tap(3);
    EXPECT_FALSE(jelly._isPlaying);
    EXPECT_EQ(jelly.transform()->localScale, (engine::Vec3{1, 1, 1}));
}

TEST(PondChoirTest, TappingTheConductorThrowsTheAttemptAwayAndSingsAgain) {
    PondWorld w;
    w.Start();
    w.ListenToTheDemonstration();
    w.Tap(2);
    EXPECT_EQ(w.Lit(), "100");
    const double t = w.now();
    ASSERT_TRUE(testing_support::TapObject(w.tw, w.Find("Level/Pond/Conductor")));
    EXPECT_TRUE(w.game().IsConductorSinging());
    EXPECT_EQ(w.game()._sequenceIndex, 0);
    // The croaks of a demonstration span 3 s, from 1.0 to 4.0 in the first one, so four seconds
    // hold the whole replay. Comparing the full list also shows that tapping the conductor makes
    // no croak of its own.
    w.tw.Advance(4);
    EXPECT_EQ(w.CroaksSince(t), kMelodyClips);
}

// Calls PlayConductor in the frame in which the demonstration's second frog croaks, after the
// croak set its pulse and before the end of the frame takes it back.
struct CutInProbe : engine::Component {
    engine::Ref<game::PondMiniGame> game;
    engine::Ref<engine::Animator> watched;
    bool done = false;
    void LateUpdate() override {
        // done limits the probe to one call. Without it, the new demonstration's own croak by the
        // watched frog would cut in again. watched is read unchecked, so it must be set before the
        // first frame.
        if (done || !watched->GetBool("croak")) return;
        done = true;
        game->PlayConductor();
    }
};

TEST(PondChoirTest, ANewDemonstrationLeavesNoFrogCroaking) {
    PondWorld w;
    auto* probe = w.Find("Level/Pond")->AddComponent<CutInProbe>();
    probe->game = &w.game();
    probe->watched = w.frog(1)->GetComponent<engine::Animator>();  // the melody's second
    w.Start();
    ASSERT_TRUE(w.RunUntil([&] { return probe->done; }, 4));
    // Frog 1 was cut off in the middle of its pulse and frog 2 croaked before it; neither may be
    // left with the animator flag on.
    EXPECT_FALSE(w.CroakPulse(1));
    EXPECT_FALSE(w.CroakPulse(2));
    EXPECT_TRUE(w.game().IsConductorSinging());
}

TEST(PondChoirTest, AMelodyThatDoesNotFitTheNotesIsReportedAndTheLevelCompletes) {
    PondWorld w;
    // Changed after the scene has loaded and before the start, so it is the game's own start-up
    // check that has to notice it.
    w.game()._croakSequences[0].sequence = {1, 0};
    w.Start();
    EXPECT_TRUE(w.game().isComplete());
    EXPECT_TRUE(w.CompletionStored());
    bool named = false;
    for (const auto& e : w.Errors())
        named |= e.find("_croakSequences[0].sequence: 2 croaks for 3 notes") != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(w.Errors());
    // A demonstration would croak after one second, so two seconds of silence show that none was
    // begun.
    w.tw.Advance(2);
    EXPECT_TRUE(w.Plays().empty()) << "no demonstration";
}

}  // namespace
