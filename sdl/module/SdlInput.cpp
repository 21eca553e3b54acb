/*
 * Translates SDL events one at a time into pointer, key, pause and size calls on the engine, and
 * returns an Action for what the window's owner must do itself. Handle sorts the events; mouse and
 * touch both end in Pointer, and the two back keys in Back, where a showing test card takes a
 * press before the game can. The card flags outlive a single event, so that what follows a
 * swallowed press is swallowed too. Positions are worked out from the last size set, which
 * therefore has to be kept current.
 */
#include "sdl/module/SdlInput.h"

#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"

namespace sdlfront {

using engine::Vec2;

void SdlInput::SetWindowSize(int width, int height) {
    // A size below 1 is ignored and the last good one stays, so the flip and the finger scaling
    // keep a usable size to work with.
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
}

Vec2 SdlInput::FromWindow(float x, float y) const {
    // SDL counts y down from the top. In a window 1080 high, the centre of the top row, 0.5,
    // becomes 1079.5, and that of the bottom row, 1079.5, becomes 0.5.
    return {x, static_cast<float>(height_) - y};
}

SdlInput::Action SdlInput::Handle(const SDL_Event& event, engine::World& world) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            // Touches arrive again as mouse events; they are taken as touches.
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) break;
            // Pixel centres, so that the bottom row is y = 0.5 rather than y = 0.
            Pointer(world, static_cast<SDL_EventType>(event.type),
                    FromWindow(static_cast<float>(b.x) + 0.5f, static_cast<float>(b.y) + 0.5f));
            break;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            if (m.which == SDL_TOUCH_MOUSEID) break;
            Pointer(world, SDL_MOUSEMOTION,
                    FromWindow(static_cast<float>(m.x) + 0.5f, static_cast<float>(m.y) + 0.5f));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, already taken as such
            // A finger that lands while another is the pointer finds finger_ taken and is ignored.
            // It stays ignored after the first one lifts, since only a new press can fill finger_
            // again.
            if (event.type == SDL_FINGERDOWN && !finger_) finger_ = f.fingerId;
            if (!finger_ || *finger_ != f.fingerId) break;  // only the first finger points
            if (event.type == SDL_FINGERUP) finger_.reset();
            // Recast as mouse events, so that Pointer has three kinds to tell apart whatever the
            // source.
            const SDL_EventType kind = event.type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN
                                       : event.type == SDL_FINGERUP ? SDL_MOUSEBUTTONUP
                                                                    : SDL_MOUSEMOTION;
            // SDL gives finger positions as fractions of the window: x = 0.25 at a width of 1920
            // is pixel 480.
            Pointer(
                world, kind,
                FromWindow(f.x * static_cast<float>(width_), f.y * static_cast<float>(height_)));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode key = event.key.keysym.sym;
            const bool down = event.type == SDL_KEYDOWN;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                // Key repeats are passed on as further presses; F11 below ignores them, or holding
                // it would flip the window to and fro.
                Back(world, down);
            } else if (key == SDLK_F11 && down && !event.key.repeat) {
                return Action::ToggleFullscreen;
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    Pause(world, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    Pause(world, false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    Resize(world, event.window.data1, event.window.data2);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    return Action::Quit;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            Pause(world, true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            Pause(world, false);
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return Action::Quit;
        default:
            break;
    }
    return Action::None;
}

void SdlInput::Pointer(engine::World& world, SDL_EventType kind, Vec2 position) {
    // Only a press closes the card. The flag then holds back the moves up to and including the
    // release, so the game gets no release without its press.
    if (kind == SDL_MOUSEBUTTONDOWN && card_.Showing()) {
        card_.Close();
        closingCard_ = true;
        return;
    }
    if (closingCard_) {
        // The rest of the tap that closed the card is not the game's either.
        if (kind == SDL_MOUSEBUTTONUP) closingCard_ = false;
        return;
    }
    engine::Input& input = engine::Input::For(world);
    switch (kind) {
        case SDL_MOUSEBUTTONDOWN:
            input.FeedPointerDown(position);
            break;
        case SDL_MOUSEBUTTONUP:
            input.FeedPointerUp(position);
            break;
        default:
            input.FeedPointerMove(position);
            break;
    }
}

void SdlInput::Back(engine::World& world, bool down) {
    // While the flag is set, a repeat of the held key cannot close a second card that has come up
    // since.
    if (down && !backClosedCard_ && card_.Showing()) {
        card_.Close();
        backClosedCard_ = true;
        return;
    }
    // Repeats of the press that closed the card end here as well as its release, which clears the
    // flag for the next press.
    if (backClosedCard_) {
        if (!down) backClosedCard_ = false;
        return;
    }
    engine::Input& input = engine::Input::For(world);
    if (down)
        input.FeedKeyDown(engine::KeyCode::Escape);
    else
        input.FeedKeyUp(engine::KeyCode::Escape);
}

void SdlInput::Pause(engine::World& world, bool paused) {
    // Several events say the same thing (hidden and minimised; will and did enter the
    // background): the game hears each change once.
    if (paused == paused_) return;
    paused_ = paused;
    world.SetApplicationPaused(paused);
}

void SdlInput::Resize(engine::World& world, int width, int height) {
    if (width < 1 || height < 1) return;
    // The pointer mapping and the UI's screen must change together, or taps would land away from
    // what is drawn.
    SetWindowSize(width, height);
    engine::UiSystem::Of(world).SetScreenSize(width, height);
}

}  // namespace sdlfront
