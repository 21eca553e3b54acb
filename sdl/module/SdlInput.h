#pragma once

#include <SDL.h>

#include <optional>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "sdl/TestCard.h"

namespace sdlfront {

// Turns SDL events into what the engine hears: the left mouse button and the first finger
// down are the primary pointer (in screen pixels, y up), Escape and the Android back button
// are Back, minimising or sending the app to the background pauses it, and a resized window
// resizes the Screen. While a test advertisement is up, a tap (or Back) closes it and the
// game hears nothing of it.
class SdlInput {
public:
    // What the host has to do about an event beyond feeding the world.
    enum class Action { None, ToggleFullscreen, Quit };

    // The size in pixels of the window the events come from.
    void SetWindowSize(int width, int height);
    int windowWidth() const { return width_; }
    int windowHeight() const { return height_; }
    void SetTestCard(TestCardHooks hooks) { card_ = std::move(hooks); }

    Action Handle(const SDL_Event& event, engine::World& world);

    bool applicationPaused() const { return paused_; }

private:
    void Pointer(engine::World& world, SDL_EventType kind, engine::Vec2 position);
    void Back(engine::World& world, bool down);
    void Pause(engine::World& world, bool paused);
    void Resize(engine::World& world, int width, int height);
    engine::Vec2 FromWindow(float x, float y) const;

    int width_ = 1920;
    int height_ = 1080;
    TestCardHooks card_;
    std::optional<SDL_FingerID> finger_;  // the finger that is the pointer
    bool closingCard_ = false;            // the tap that closed the card is still down
    bool backClosedCard_ = false;
    bool paused_ = false;
};

}  // namespace sdlfront
