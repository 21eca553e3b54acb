#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "sdl/FrontEnd.h"
#include "sdl/module/Renderer.h"
#include "sdl/module/SdlInput.h"
#include "sdl/TestCard.h"

namespace sdlfront {

// The game in a desktop window: opens a resizable window that shows the 1920 x 1080 canvas
// letterboxed, and runs frames in it (events in, one world frame, the picture out).
class WindowHost final : public Window {
public:
    using Options = WindowOptions;

    WindowHost();
    explicit WindowHost(Options options);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window. False, with a one-line reason, when there is no display to open it
    // on; nothing is left open then.
    bool TryOpen(std::string& why) override;
    bool isOpen() const { return window_ != nullptr; }

    void SetTestCard(TestCardHooks hooks) override;

    // One frame: feeds the pending window events to the world, runs its frame of
    // `deltaSeconds`, draws and presents it. Returns false once the window was closed or the
    // game asked to quit; the host then stops calling it.
    bool RunFrame(engine::World& world, double deltaSeconds) override;

    bool closeRequested() const { return closeRequested_; }
    void ToggleFullscreen();
    bool fullscreen() const;

    SDL_Window* window() const { return window_; }
    SdlInput& input() { return input_; }
    // Null until the window is open.
    Renderer* renderer() { return renderer_.get(); }

private:
    void SyncScreenSize(engine::World& world);
    void PaceFrame();

    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    SdlInput input_;
    TestCardHooks card_;
    bool videoStarted_ = false;
    bool vsync_ = false;
    bool closeRequested_ = false;
    bool wasPaused_ = false;
    std::uint64_t frameStart_ = 0;
};

}  // namespace sdlfront
