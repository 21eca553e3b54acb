#include <string>
#include <vector>

#include "tests/game/guide/GuideTestKit.h"

namespace guide_test {
namespace {

using testing_support::PointerDown;
using testing_support::PointerUp;

class GuideIdleTest : public GuideFixture {
public:
    // A guide whose greeting (4 s in all) has just ended; returns the time it ended.
    double GreetingOver() {
        SetLanguage(GameLanguage::English);
        guide = MakeGuide();
        tw.Frame();
        EXPECT_TRUE(RunUntil([&] { return !helloFigure->activeSelf(); }));
        return now();
    }
};

TEST_F(GuideIdleTest, PromptsInTheFirstFrameAfterWaitSecondsWithoutATouch) {
    const double greetingEnd = GreetingOver();
    ASSERT_EQ(guide->waitSeconds, 15);
    ASSERT_TRUE(RunUntil([&] { return whatFigure->activeSelf(); }));
    // 15 s exactly is not yet "more than 15 s": the next frame prompts.
    EXPECT_DOUBLE_EQ(now(), greetingEnd + 15 + kFrame);

    ASSERT_TRUE(RunUntil([&] { return !whatFigure->activeSelf(); }));
    const double promptEnd = now();
    EXPECT_DOUBLE_EQ(promptEnd, greetingEnd + 15 + kFrame + 3);
    ASSERT_TRUE(RunUntil([&] { return whatFigure->activeSelf(); }));
    EXPECT_DOUBLE_EQ(now(), promptEnd + 15 + kFrame);
}

// A finger on the screen keeps the idle time at 0 however long it stays; the count starts
// again in the frame the finger comes up.
class GuideTouchTest : public GuideIdleTest, public ::testing::WithParamInterface<double> {};

TEST_P(GuideTouchTest, ResetsTheIdleTimeAndAHeldFingerKeepsItAtZero) {
    const double held = GetParam();
    GreetingOver();
    tw.Advance(10);
    PointerDown(tw, {200, 200});
    tw.Frame();
    EXPECT_EQ(guide->actionTime, 0);
    const double downAt = now();
    while (now() < downAt + held) {
        tw.Frame();
        ASSERT_EQ(guide->actionTime, 0) << "at " << now();
    }
    EXPECT_FALSE(whatFigure->activeSelf());
    PointerUp(tw, {200, 200});
    tw.Frame();
    const double upAt = now();
    ASSERT_TRUE(RunUntil([&] { return whatFigure->activeSelf(); }));
    EXPECT_DOUBLE_EQ(now(), upAt + 15);
}

// A tap (down, then up in the next frame) and a finger held for 40 s.
INSTANTIATE_TEST_SUITE_P(HeldSeconds, GuideTouchTest, ::testing::Values(0.0, 40.0));

}  // namespace
}  // namespace guide_test
