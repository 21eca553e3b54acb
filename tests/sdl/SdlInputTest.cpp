/*
 * Feeds hand-built SDL events to the SDL input adapter and checks what reaches the engine. Pointer
 * and key events wait in a queue until the world runs a frame, so a test feeds, runs a frame, then
 * reads the input state. Where an event must be ignored, the test checks the number of pending
 * events without running a frame. Window and application events act at once, through the returned
 * action, the screen size or the pause callback.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"
#include "sdl/module/SdlInput.h"
#include "tests/sdl/SdlTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using sdlfront::SdlInput;
using testing_support::TestWorld;

namespace {

// Hears the application's pause and resume.
class PauseListener : public Component {
public:
    // Each call is kept in order, so a pause reported twice shows up as an extra entry.
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
    static void Describe(TypeBuilder<PauseListener>& t) { t.Name("SdlTest.PauseListener"); }
};

// SDL_Event is a union, so only the part that matches the type may be filled in. Motion carries no
// button, and the argument is ignored for it.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL gives touch positions as fractions of the window, 0 to 1 from the top left, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A nonzero repeat marks a key-down that the system generates while the key is held.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// For a size change data1 is the new width and data2 the new height.
SDL_Event Window(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event Plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // Positions are converted using this size, so it has to be known before the first event. The
    // worked values below assume 800 by 600 until a test resizes the window.
    SdlInputTest() { input.SetWindowSize(800, 600); }
    Input& in() { return Input::For(tw.world()); }
    SdlInput::Action Feed(const SDL_Event& e) { return input.Handle(e, tw.world()); }

    TestWorld tw;
    SdlInput input;
};

TEST_F(SdlInputTest, TheLeftButtonIsThePointerInPixelsFromTheBottom) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    tw.Frame();
    EXPECT_TRUE(in().pointerDownThisFrame());
    // SDL counts y from the top and the engine from the bottom, and the half points at the pixel's
    // centre: x is 100 + 0.5, y is 600 - 50 - 0.5 = 549.5.
    EXPECT_EQ(in().pointerPosition(), Vec2(100.5f, 549.5f));
    Feed(Mouse(SDL_MOUSEMOTION, 300, 599));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 300, 599));
    tw.Frame();
    EXPECT_TRUE(in().pointerUpThisFrame());
    // The lowest row, 599, becomes 600 - 599 - 0.5 = 0.5.
    EXPECT_EQ(in().pointerPosition(), Vec2(300.5f, 0.5f));

    // Other buttons, and the mouse events SDL makes up from touches, are not the pointer.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Feed(Mouse(SDL_MOUSEMOTION, 10, 10, 0, SDL_TOUCH_MOUSEID));
    // No frame has run since these were fed, so a count of zero means that none was queued.
    EXPECT_EQ(in().pendingEvents(), 0u);
}

TEST_F(SdlInputTest, TheFirstFingerIsThePointerAndOthersAreIgnored) {
    Feed(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    Feed(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger
    Feed(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    tw.Frame();
    EXPECT_TRUE(in().pointerDownThisFrame());
    // Fractions are scaled without the half pixel the mouse gets: 0.25 * 800 = 200 and (1 - 0.75)
    // * 600 = 150.
    EXPECT_EQ(in().pointerPosition(), Vec2(200, 150));
    EXPECT_EQ(in().pendingEvents(), 0u);

    Feed(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    tw.Frame();
    EXPECT_TRUE(in().pointerHeld()) << "the second finger lifting is not the pointer's release";
    // The move and the release arrive within one frame; the release is still seen, at the new
    // position, 400 by 300.
    Feed(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    Feed(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    tw.Frame();
    EXPECT_TRUE(in().pointerUpThisFrame());
    EXPECT_EQ(in().pointerPosition(), Vec2(400, 300));

    // Once the first finger is up, the next one to touch points.
    Feed(Finger(SDL_FINGERDOWN, 9, 0.0f, 1.0f));
    tw.Frame();
    EXPECT_TRUE(in().pointerDownThisFrame());
    EXPECT_EQ(in().pointerPosition(), Vec2(0, 0));
    // Touches SDL makes up from the mouse are not fingers.
    Feed(Finger(SDL_FINGERUP, 9, 0.0f, 1.0f, SDL_MOUSE_TOUCHID));
    EXPECT_EQ(in().pendingEvents(), 0u);
}

TEST_F(SdlInputTest, EscapeAndTheAndroidBackButtonAreBack) {
    // Both keys arrive in the engine as Escape. Each round ends with the release, so the second
    // key starts from an unpressed state.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        Feed(Key(SDL_KEYDOWN, key));
        Feed(Key(SDL_KEYDOWN, key, 1));  // held: a repeat
        tw.Frame();
        EXPECT_TRUE(in().keyDownThisFrame(KeyCode::Escape));
        Feed(Key(SDL_KEYUP, key));
        tw.Frame();
        EXPECT_TRUE(in().keyUpThisFrame(KeyCode::Escape));
        EXPECT_FALSE(in().keyHeld(KeyCode::Escape));
    }
    Feed(Key(SDL_KEYDOWN, SDLK_SPACE));
    EXPECT_EQ(in().pendingEvents(), 0u);
}

TEST_F(SdlInputTest, WindowKeysAndEventsTellTheHostWhatToDo) {
    struct Case {
        const char* what;
        SDL_Event event;
        SdlInput::Action action;
    };
    // F11 acts on its first key-down only; if a repeat counted too, holding the key would flip the
    // window back and forth.
    const Case cases[] = {
        {"F11", Key(SDL_KEYDOWN, SDLK_F11), SdlInput::Action::ToggleFullscreen},
        {"F11 held", Key(SDL_KEYDOWN, SDLK_F11, 1), SdlInput::Action::None},
        {"F11 released", Key(SDL_KEYUP, SDLK_F11), SdlInput::Action::None},
        {"quit", Plain(SDL_QUIT), SdlInput::Action::Quit},
        {"window closed", Window(SDL_WINDOWEVENT_CLOSE), SdlInput::Action::Quit},
        {"some other key", Key(SDL_KEYDOWN, SDLK_a), SdlInput::Action::None},
    };
    for (const Case& c : cases) EXPECT_EQ(Feed(c.event), c.action) << c.what;
}

TEST_F(SdlInputTest, MinimisingAndTheBackgroundPauseTheGameOnce) {
    auto* listener = tw->CreateObject("Listener")->AddComponent<PauseListener>();
    Feed(Window(SDL_WINDOWEVENT_MINIMIZED));
    Feed(Window(SDL_WINDOWEVENT_HIDDEN));
    // Minimising a window can bring both events, and the second must not pause again.
    EXPECT_TRUE(input.applicationPaused());
    Feed(Window(SDL_WINDOWEVENT_RESTORED));
    Feed(Window(SDL_WINDOWEVENT_SHOWN));
    Feed(Window(SDL_WINDOWEVENT_RESTORED));  // after un-maximising, say: nothing to resume
    Feed(Plain(SDL_APP_WILLENTERBACKGROUND));
    Feed(Plain(SDL_APP_DIDENTERBACKGROUND));
    Feed(Plain(SDL_APP_WILLENTERFOREGROUND));
    Feed(Plain(SDL_APP_DIDENTERFOREGROUND));
    // Nine events give four calls, one for each real change of state. No frame runs in this test,
    // so the calls are made while the event is handled.
    EXPECT_EQ(listener->heard, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(input.applicationPaused());
}

TEST_F(SdlInputTest, AResizedWindowResizesTheScreenAndFlipsAgainstItsNewHeight) {
    Feed(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 300));
    EXPECT_EQ(UiSystem::Of(tw.world()).screenWidth(), 1024);
    EXPECT_EQ(UiSystem::Of(tw.world()).screenHeight(), 300);
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
    tw.Frame();
    // The top row is now 300 - 0 - 0.5 = 299.5; the old height would have given 599.5.
    EXPECT_EQ(in().pointerPosition(), Vec2(0.5f, 299.5f));
    // A zero width is dropped and the last good size stays in force.
    Feed(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 300));  // not a size: kept
    EXPECT_EQ(UiSystem::Of(tw.world()).screenWidth(), 1024);
}

TEST_F(SdlInputTest, ATapOrBackClosesTheTestCardAndTheGameHearsNeitherOfIt) {
    int closes = 0;
    bool showing = true;
    // The first callback is asked whether a card is up, the second is called to close it. Closing
    // clears the flag, so later events find no card.
    input.SetTestCard({[&]() -> std::optional<sdlfront::TestCard> {
                           if (!showing) return std::nullopt;
                           return sdlfront::TestCard{"Advertisement"};
                       },
                       [&] {
                           ++closes;
                           showing = false;
                       }});
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 400, 300));
    Feed(Mouse(SDL_MOUSEMOTION, 410, 300));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 410, 300));
    // The whole press belongs to the card, whichever of its events does the closing: a release let
    // through would reach the game without its press.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(in().pendingEvents(), 0u) << "the closing tap is the card's";

    // With the card gone, taps are the game's again.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 400, 300));
    EXPECT_EQ(in().pendingEvents(), 1u);
    Feed(Mouse(SDL_MOUSEBUTTONUP, 400, 300));

    // A press that began before the card came up still ends in the game.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    // The card appears between press and release. The game has seen the press, so it must get the
    // release too, or its pointer would stay held.
    showing = true;
    Feed(Mouse(SDL_MOUSEBUTTONUP, 100, 100));
    // No frame has emptied the queue, so it holds both presses and both releases since the card
    // closed.
    EXPECT_EQ(in().pendingEvents(), 4u);
    EXPECT_EQ(closes, 1);

    // Back closes the card too, and its release is not the game's either.
    Feed(Key(SDL_KEYDOWN, SDLK_AC_BACK));
    // The card is already gone when the repeat arrives, yet it must neither close again nor reach
    // the game as Escape.
    Feed(Key(SDL_KEYDOWN, SDLK_AC_BACK, 1));
    Feed(Key(SDL_KEYUP, SDLK_AC_BACK));
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(in().pendingEvents(), 4u);
}

}  // namespace
