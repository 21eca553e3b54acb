// The tongue-catch game: the tongue's timing, catches, the counter and the win, where the
// dragonflies come in, and what may not count as a catch or a tap.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/minigames/MiniGameForBothroom.h"
#include "tests/game/minigames/MiniGameTestKit.h"

namespace {

using minigame_test::GameWorld;
using testing_support::PointerDown;
using testing_support::PointerUp;

// The tongue's tip travels from the mouth to the end point, 600 units. The speeds and tolerances
// below are worked out from that distance.
constexpr float kMouthY = 200;
constexpr float kEndY = 800;
constexpr double kFrame = 1.0 / 60.0;

struct TongueWorld : GameWorld {
    TongueWorld() : GameWorld("TongueGame") {}
    game::MiniGameForBothroom& game() { return Get<game::MiniGameForBothroom>("Level/Game"); }
    game::Dragonfly& fly(int n) { return Get<game::Dragonfly>("Level/Game/Fly" + std::to_string(n)); }
    engine::GameObject* tip() { return Find("Level/Game/Frog/Mouth/Tip"); }
    std::string counter() { return Get<engine::Text>("Level/Game/Count").text; }

    // Starts the game as the level does; without spawn points unless asked, so that no
    // dragonfly crosses the tongue by chance.
    void Start(bool spawning = false) {
        // Cleared before the level starts the game, so no dragonfly can be sent in.
        if (!spawning) game()._spawnPoints.clear();
        level->StartMiniGame();
        tw.Frame();
    }
    // A press anywhere, taken by the next frame; the release follows a frame later.
    void Press() {
        // The release is only queued when this returns and reaches the game with the next frame
        // run by the caller. The press itself has already been handled, so an attack is visible at
        // once.
        PointerDown(tw, {500, 500});
        tw.Frame();
        PointerUp(tw, {500, 500});
    }
    // A still dragonfly where the tongue passes.
    void Park(int n, float y) {
        fly(n).Init();
        // Speed 0 keeps the dragonfly in place, and x 960 is the line the tongue moves along. Init
        // comes first, as it does wherever these tests place a dragonfly by hand.
        fly(n).Active({960, y, 0}, 0);
    }
    void AttackToTheEnd() {
        Press();
        // Press has already run the frame that starts the attack, so the flag cannot still be
        // false from before it. Three seconds is ample for the longest attack, 0.5 s out and about
        // 0.67 s back.
        ASSERT_TRUE(RunUntil([&] { return !game()._frogAttacking; }, 3));
    }
    int TongueSounds() {
        int n = 0;
        for (const auto& [time, clip] : Plays()) n += clip == "tongue";
        return n;
    }
};

TEST(TongueCatchTest, TheTongueIsOutAfterHalfASecondAndBackFromFullLengthInTwoThirds) {
    TongueWorld w;
    w.Start();
    EXPECT_EQ(w.counter(), "3");
    EXPECT_FALSE(w.tip()->activeSelf());
    w.Press();
    const double pressed = w.now() - kFrame;  // the frame that took the press began then
    ASSERT_TRUE(w.game()._frogAttacking);
    EXPECT_TRUE(w.tip()->activeSelf());

    double peakAt = -1, backAt = -1;
    float peak = 0;
    // backAt stays negative until the tip is first seen switched off, which ends the loop. The
    // time limit stops it if the tongue never returns.
    while (w.now() < pressed + 3 && backAt < 0) {
        w.tw.Frame();
        const float y = w.tip()->transform()->position().y;
        // Strictly greater keeps the time at which the highest point was first reached, even if
        // the tip rests there for a frame.
        if (y > peak) {
            peak = y;
            peakAt = w.now();
        }
        auto* tongue = engine::RectTransform::Of(w.Find("Level/Game/Frog/Mouth/Tongue"));
        // The body is compared only while the tip is out; once the tip is off, its position says
        // nothing about the tongue.
        if (w.tip()->activeSelf()) {
            EXPECT_NEAR(tongue->sizeDelta.y, y - kMouthY, 0.01f) << "the body reaches the tip";
        } else {
            backAt = w.now();
        }
    }
    // The way out covers 600 units in half a second, 1200 a second, so one frame's step is 20
    // units.
    EXPECT_NEAR(peak, kEndY, 600 * 2 * kFrame) << "it may pass the end by one frame's step";
    EXPECT_NEAR(peakAt - pressed, 0.5, kFrame + 1e-6);
    // The way back is slower: at 1.5 lengths a second the full 600 units take about 0.67 s.
    EXPECT_NEAR(backAt - peakAt, 1 / 1.5, kFrame + 1e-6);
    EXPECT_FALSE(w.game()._frogAttacking);
    EXPECT_EQ(w.counter(), "3") << "a miss changes nothing";
    EXPECT_EQ(w.game()._count, 0);
    EXPECT_EQ(w.TongueSounds(), 1);
}

TEST(TongueCatchTest, ADragonflyTouchedOnTheWayUpTurnsTheTongueAndIsEaten) {
    TongueWorld w;
    w.Start();
    w.Park(2, 440);
    w.Press();
    float peak = 0;
    bool caughtSeen = false;
    ASSERT_TRUE(w.RunUntil([&] {
        // The condition is checked as the frames go by, so it can sample the tip's height and the
        // carried dragonfly throughout the attack, not only at its end.
        peak = std::max(peak, w.tip()->transform()->position().y);
        if (w.game()._caughtTransform) {
            caughtSeen = true;
            // Carried on the tip.
            EXPECT_EQ(w.fly(2).transform()->position().y, w.tip()->transform()->position().y);
        }
        return !w.game()._frogAttacking;
    }, 3));
    EXPECT_TRUE(caughtSeen);
    // The bound is 550, well short of the 800 the tip reaches on a miss.
    EXPECT_LT(peak, 440 + 70 + 40) << "turned back at the touch, not at the end point";
    EXPECT_FALSE(w.Find("Level/Game/Fly2")->activeSelf());
    EXPECT_FALSE(w.game()._caughtTransform);
    EXPECT_EQ(w.game()._count, 1);
    EXPECT_EQ(w.counter(), "2");
    EXPECT_FALSE(w.CompletionStored());
}

TEST(TongueCatchTest, TapsDuringAnAttackDoNothing) {
    TongueWorld w;
    w.Start();
    w.Press();
    // Ten frames are about 0.17 s. The second press falls near 0.18 s and the third near 0.37 s,
    // both while the tongue is still on its way out.
    w.tw.Frames(10);
    w.Press();  // half-way up
    w.tw.Frames(10);
    w.Press();
    ASSERT_TRUE(w.RunUntil([&] { return !w.game()._frogAttacking; }, 3));
    const double done = w.now();
    EXPECT_EQ(w.TongueSounds(), 1);
    w.tw.Frames(3);
    EXPECT_FALSE(w.tip()->activeSelf()) << "no second attack queued";
    // now() counts from the start of the world, so the few frames before the press are included;
    // the wide tolerance covers them.
    EXPECT_NEAR(done, 0.5 + 1 / 1.5, 0.2) << "one attack's length";
}

TEST(TongueCatchTest, TheLastCatchWinsInTheFrameTheCounterShowsZeroAndLaterTapsDoNothing) {
    TongueWorld w;
    w.Start();
    for (int n = 1; n <= 2; ++n) {
        // The first two catches must leave the game unfinished; the third is made separately
        // below, because it is watched frame by frame.
        w.Park(n, 500);
        w.AttackToTheEnd();
        EXPECT_EQ(w.counter(), std::to_string(3 - n));
        EXPECT_FALSE(w.game().isComplete());
        EXPECT_FALSE(w.CompletionStored()) << "nothing stored before the win";
    }
    w.Park(3, 500);
    w.Press();
    ASSERT_TRUE(w.RunUntil([&] {
        const bool zero = w.counter() == "0";
        // Checked on every pass, not just the last: the counter's zero, the game's end and the
        // stored completion must appear together, so a frame with only one of them fails.
        EXPECT_EQ(zero, w.game().isComplete());
        EXPECT_EQ(zero, w.CompletionStored());
        return zero;
    }, 3));
    EXPECT_TRUE(w.level->IsInvoking("StartMiniGame") == false);
    EXPECT_FALSE(w.game()._frogAttacking);

    // Taken after the win as a baseline, so the check below counts only what the later press adds.
    const int sounds = w.TongueSounds();
    w.Press();
    w.tw.Frames(5);
    EXPECT_FALSE(w.game()._frogAttacking);
    EXPECT_FALSE(w.tip()->activeSelf());
    EXPECT_EQ(w.TongueSounds(), sounds);
    EXPECT_EQ(w.counter(), "0");
}

// Where a spawn point stands decides the way the dragonfly flies and faces (its picture faces
// left).
TEST(TongueCatchTest, ADragonflyFliesAwayFromItsSpawnPointsSideAndFacesItsFlight) {
    struct Case {
        float x;
        float speed;
        float scaleX;
    };
    // A start at the right, x 2000, flies left at -300 and keeps the picture as drawn. Starts at 0
    // and -80 fly right and need the picture mirrored, hence scale -1. Each case has its own
    // world.
    for (const Case c : {Case{2000, -300, 1}, Case{0, 300, -1}, Case{-80, 300, -1}}) {
        SCOPED_TRACE(c.x);
        TongueWorld w;
        // With a single spawn point, every turn uses the position set here.
        w.game()._spawnPoints.resize(1);
        w.game()._spawnPoints[0]->SetPosition({c.x, 700, 0});
        w.Start(true);
        // The first dragonfly is due one second after the start; the extra 0.2 s covers the
        // start-up frames.
        ASSERT_TRUE(w.RunUntil([&] { return w.Find("Level/Game/Fly1")->activeSelf(); }, 1.2));
        EXPECT_EQ(w.fly(1)._speed, c.speed);
        EXPECT_EQ(w.fly(1).transform()->localScale.x, c.scaleX);
        const float x = w.fly(1).transform()->position().x;
        w.tw.Frames(30);
        // 30 frames are half a second, so 300 units a second must move it 150 units.
        EXPECT_NEAR(w.fly(1).transform()->position().x - x, c.speed * 0.5f, 1);
        EXPECT_FALSE(w.Find("Level/Game/Fly2")->activeSelf()) << "one at a time";
    }
}

TEST(TongueCatchTest, WithEveryDragonflyInViewNothingIsSentAndTheNextSpawnPointFollows) {
    TongueWorld w;
    w.Start(true);  // right edge at 1 s, left edge at 2 s, right edge at 3 s ...
    for (int n = 1; n <= 3; ++n) w.Park(n, 300 + 100.0f * n);
    // The turns at 1 s and 2 s both pass while all three dragonflies are parked in view, so
    // nothing may touch their position or speed.
    w.tw.Advance(2.5);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(w.fly(n).transform()->position().x, 960) << n;
        EXPECT_EQ(w.fly(n)._speed, 0) << n;
    }
    // Far outside the view this dragonfly is free again, while the other two stay parked, so it is
    // the only one that can be sent.
    w.fly(2).transform()->SetPosition({-2500, 400, 0});  // gone far to the left
    ASSERT_TRUE(w.RunUntil([&] { return w.fly(2)._speed != 0; }, 1));
    // The empty turns still count: the right edge had 1 s and the left edge 2 s, so 3 s belongs to
    // the right edge again and the flight goes left at -300.
    EXPECT_NEAR(w.now(), 3, 0.05) << "the right edge's turn again";
    EXPECT_EQ(w.fly(2)._speed, -300);
}

// Dragonflies and other colliders share the game's tree; only the tongue tip catches.
TEST(TongueCatchTest, OnlyTheTongueTipCatches) {
    TongueWorld w;
    w.Start();
    w.fly(1).Init();
    w.fly(2).Init();
    w.fly(1).Active({400, 600, 0}, 300);
    // Both fly at the same speed, so they stay 20 units apart. Ten frames carry them only 50
    // units, far short of the tongue's line at 960, so any catch here could only come from their
    // touching each other.
    w.fly(2).Active({420, 600, 0}, 300);
    // One of the two gets a body of its own, so that a catch rule accepting any collider with a
    // body would show up here.
    w.Find("Level/Game/Fly2")->AddComponent<engine::Rigidbody2D>();
    w.tw.Frames(10);
    EXPECT_FALSE(w.game()._caughtTransform);
    EXPECT_EQ(w.fly(1)._speed, 300);
    EXPECT_EQ(w.fly(2)._speed, 300);
}

TEST(TongueCatchTest, TapsBeforeTheGameStartsDoNothingEvenWhenItsObjectIsOn) {
    TongueWorld w;
    w.Find("Level/Game")->SetActive(true);  // a scene that shows the game too early
    w.tw.Frame();
    w.Press();
    // Frames after the press give a late reaction time to appear before the checks.
    w.tw.Frames(5);
    EXPECT_FALSE(w.game()._frogAttacking);
    EXPECT_EQ(w.TongueSounds(), 0);
}

TEST(TongueCatchTest, AnEmptyPoolIsReportedAndTheLevelCompletes) {
    TongueWorld w;
    // Done before the start, because the pool is checked when the game begins. The level must then
    // complete rather than leave the child with nothing to catch.
    w.game()._dragonflies.clear();
    w.Start();
    EXPECT_TRUE(w.game().isComplete());
    EXPECT_TRUE(w.CompletionStored());
    bool named = false;
    for (const auto& e : w.Errors()) named |= e.find("_dragonflies: the pool is empty") != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(w.Errors());
}

TEST(TongueCatchTest, ALevelWithoutItsMiniGameCompletesAfterTheUsualWait) {
    TongueWorld w;
    w.level->_miniGameManager = nullptr;
    w.level->CompleteLevel(false);
    // The two waits bracket the usual delay: nothing is stored after 3.9 s and the completion is
    // there after 4.1 s.
    w.tw.Advance(3.9);
    EXPECT_FALSE(w.CompletionStored());
    w.tw.Advance(0.2);
    EXPECT_TRUE(w.CompletionStored());
    // A fatal check, because the next line reads the first error. It also shows that the missing
    // game is reported once, not each frame.
    ASSERT_EQ(w.Errors().size(), 1u);
    EXPECT_NE(w.Errors()[0].find("_miniGameManager is not set"), std::string::npos);
}

}  // namespace
