/*
 * Checks how the 1920 x 1080 canvas is fitted into a window, how the window's size is kept for a
 * world, and how pointer input passes from window pixels to canvas points. The first test uses
 * functions that take the window size as arguments and needs no world. The other two set the size
 * through a world, and the last sends presses through the whole path to a button's click.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

using namespace engine;
using namespace testing_support;

namespace {

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(Screen, CanvasIsFittedAndCentred) {
    struct Case {
        int width, height;
        Rect viewport;  // where the canvas lands, in pixels
    };
    // The scale is the smaller of width / 1920 and height / 1080, and what is left over is split
    // evenly. For 1080 x 2340 it is 0.5625, so the canvas is 607.5 high and starts at (2340 -
    // 607.5) / 2 = 866.25.
    const std::vector<Case> cases = {
        {1920, 1080, {0, 0, 1920, 1080}},         {960, 540, {0, 0, 960, 540}},
        {2400, 1080, {240, 0, 1920, 1080}},        // wider: bars at the sides
        {1920, 1440, {0, 180, 1920, 1080}},        // taller (4:3): bars above and below
        {1080, 2340, {0, 866.25f, 1080, 607.5f}},  // a phone held upright
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const Rect v = Screen::FitViewport(c.width, c.height);
        ExpectNear(v.min(), c.viewport.min(), "viewport corner");
        ExpectNear(v.size(), c.viewport.size(), "viewport size");
        ExpectNear(Screen::ToCanvas(v.min(), c.width, c.height), {0, 0}, "lower left");
        ExpectNear(Screen::ToCanvas(v.max(), c.width, c.height), {1920, 1080}, "upper right");
        const Vec2 p{123, 456};
        ExpectNear(Screen::ToCanvas(Screen::ToScreen(p, c.width, c.height), c.width, c.height), p,
                   "round trip");
    }
}

TEST(Screen, SizeBelongsToTheWorldAndRefusesNonsense) {
    TestWorld tw;
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    Screen::SetSize(2560, 1600);
    EXPECT_EQ(Screen::height(), 1600);
    // One bad side refuses the whole call, so the width and height set before both stay.
    Screen::SetSize(0, 900);
    EXPECT_TRUE(tw.log().Contains("Screen size 0 x 900 is not a window size; keeping 2560 x 1600"));
    EXPECT_EQ(Screen::width(), 2560);
    {
        // While this second world exists the static calls answer for it, not for the 1600 set
        // above.
        TestWorld other;
        EXPECT_EQ(Screen::height(), 1080) << "a new world starts with its own screen";
    }
}

TEST(Screen, TapsGoThroughTheLetterbox) {
    TestWorld tw;
    Screen::SetSize(1000, 1000);  // canvas scaled to 1000 x 562.5, bars of 218.75 above and below
    GameObject* canvas = CreateUiObject(tw, "Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* corner = CreateUiObject(tw, "Corner", canvas);
    RectTransform* rt = RectOf(corner);
    // Anchors and pivot together in the lower-left corner make the button cover canvas points (0,
    // 0) to (200, 200).
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {200, 200};
    corner->AddComponent<Image>();
    int clicks = 0;
    corner->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    Input& input = Input::For(tw.world());
    // Press and release are fed in raw pixels before a frame runs; the frames afterwards let the
    // click reach the listener before it is counted.
    auto tapPixel = [&](Vec2 pixel) {
        input.FeedPointerDown(pixel);
        input.FeedPointerUp(pixel);
        tw.Frames(2);
    };
    tapPixel({50, 230});  // canvas (96, 20.8): on the corner button
    EXPECT_EQ(clicks, 1);
    // This pixel maps to canvas y = (200 - 218.75) * 1.92 = -36, outside the button.
    tapPixel({50, 200});  // in the lower bar, below the canvas
    EXPECT_EQ(clicks, 1);
    Tap(tw, {100, 100});  // the helper maps canvas points through the same letterbox
    EXPECT_EQ(clicks, 2);
}

}  // namespace
