/*
 * Checks when a window host opens or refuses to, and how it runs the game's frames and passes
 * input on. The first two tests build a host with default options and expect TryOpen to fail. The
 * OpenWindow tests start from a host that accepts the invisible driver, with one 200 by 200 button
 * in the middle of the canvas. Input goes in as synthetic events on SDL's own queue, which
 * RunFrame takes in, so a push has to come before the frame meant to see it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "sdl/module/WindowHost.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

using namespace engine;
using sdlfront::WindowHost;
using testing_support::TestWorld;

namespace {

constexpr double kFrame = 1.0 / 60.0;

WindowHost::Options Invisible() {
    WindowHost::Options options;
    options.acceptInvisibleDrivers = true;  // the dummy driver stands in for a display
    options.width = 800;
    options.height = 600;  // 4:3, so the canvas has bars above and below
    options.minFrameSeconds = 0;
    return options;
}

// Pushes a left-button event at the window pixel that shows a canvas point.
void PushClick(Uint32 type, Vec2 canvas, int width, int height) {
    const Vec2 p = Screen::ToScreen(canvas, width, height);
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(p.x);
    // Screen points count y upwards while SDL counts it down from the top, hence the subtraction.
    // In an 800 by 600 window the canvas centre (960, 540) lands on (400, 300) either way, but a
    // point above it gets a smaller SDL y.
    e.button.y = static_cast<int>(static_cast<float>(height) - p.y);
    SDL_PushEvent(&e);
}

TEST(WindowHost, WithoutADisplayTryOpenSaysWhyInOneLine) {
    // Restored when the test ends, so later tests get the suite's driver back.
    sdltest::ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
    WindowHost host;
    std::string why;
    EXPECT_FALSE(host.TryOpen(why));
    EXPECT_FALSE(host.isOpen());
    EXPECT_EQ(why.rfind("no display: ", 0), 0u) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos);

    TestWorld tw;
    EXPECT_FALSE(host.RunFrame(tw.world(), kFrame));
    EXPECT_EQ(tw->time().frameCount, 0) << "no frame runs without a window";
}

TEST(WindowHost, ADriverThatShowsNothingCountsAsNoDisplay) {
    WindowHost host;  // SDL_VIDEODRIVER is dummy in this suite
    std::string why;
    EXPECT_FALSE(host.TryOpen(why));
    EXPECT_NE(why.find("'dummy'"), std::string::npos) << why;
}

class OpenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(host.TryOpen(why)) << why;
        GameObject* target = testing_support::CreateUiObject(tw, "Target");
        auto* rt = testing_support::RectOf(target);
        rt->sizeDelta = {200, 200};  // centred on the canvas
        target->AddComponent<Image>();
        target->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    }
    // Gives press and release a frame each. The 800 by 600 has to match Invisible(), or the pixel
    // would no longer show the canvas point asked for.
    void Tap(Vec2 canvas) {
        PushClick(SDL_MOUSEBUTTONDOWN, canvas, 800, 600);
        EXPECT_TRUE(host.RunFrame(tw.world(), kFrame));
        PushClick(SDL_MOUSEBUTTONUP, canvas, 800, 600);
        EXPECT_TRUE(host.RunFrame(tw.world(), kFrame));
    }

    // Members are destroyed in reverse order, so the world goes before the host that ran it.
    WindowHost host{Invisible()};
    TestWorld tw;
    int clicks = 0;
};

TEST_F(OpenWindow, RunsFramesAndTapsReachTheGameThroughTheLetterbox) {
    EXPECT_TRUE(host.RunFrame(tw.world(), kFrame));
    EXPECT_EQ(tw->time().frameCount, 1);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    EXPECT_EQ(host.renderer()->lastStats().images, 1);

    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
    // The button spans y 440 to 640, so 700 misses it and the count stays at 1.
    Tap({960, 700});  // above the button
    EXPECT_EQ(clicks, 1);
}

TEST_F(OpenWindow, AQuickTapWhosePressAndReleaseComeInOneFrameStillClicks) {
    // A child's quick tap, or a browser's click, can put both events in one frame's poll.
    EXPECT_TRUE(host.RunFrame(tw.world(), kFrame));
    PushClick(SDL_MOUSEBUTTONDOWN, {960, 540}, 800, 600);
    PushClick(SDL_MOUSEBUTTONUP, {960, 540}, 800, 600);
    EXPECT_TRUE(host.RunFrame(tw.world(), kFrame));
    // The count is read after two frames, so the test leaves open which of them delivers the
    // click.
    EXPECT_TRUE(host.RunFrame(tw.world(), kFrame));
    EXPECT_EQ(clicks, 1);
}

TEST_F(OpenWindow, TheTestCardTakesTheTapThatClosesIt) {
    bool showing = true;
    host.SetTestCard({[&]() -> std::optional<sdlfront::TestCard> {
                          if (!showing) return std::nullopt;
                          return sdlfront::TestCard{"Advertisement \u2014 test card"};
                      },
                      [&] { showing = false; }});
    EXPECT_TRUE(host.RunFrame(tw.world(), kFrame));
    EXPECT_TRUE(host.renderer()->lastStats().testCard);
    // The button lies under this same point, so a tap leaking past the card would show up in
    // clicks.
    Tap({960, 540});
    EXPECT_FALSE(showing);
    EXPECT_EQ(clicks, 0) << "the tap on the card is not the game's";
    EXPECT_FALSE(host.renderer()->lastStats().testCard);
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(OpenWindow, F11TogglesFullscreenAndClosingTheWindowEndsTheLoop) {
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    const bool before = host.fullscreen();
    SDL_PushEvent(&f11);
    EXPECT_TRUE(host.RunFrame(tw.world(), kFrame));
    EXPECT_NE(host.fullscreen(), before);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(host.RunFrame(tw.world(), kFrame));
    EXPECT_TRUE(host.closeRequested());
}

TEST_F(OpenWindow, TheGameAskingToQuitEndsTheLoop) {
    EXPECT_TRUE(host.RunFrame(tw.world(), kFrame));
    tw->RequestQuit();
    EXPECT_FALSE(host.RunFrame(tw.world(), kFrame));
    // RunFrame returns false for both endings; closeRequested tells them apart, staying false when
    // the game itself quits.
    EXPECT_FALSE(host.closeRequested());
}

}  // namespace
