/*
 * Owns the desktop window, its SDL renderer and the input translator, and drives the game through
 * them frame by frame. TryOpen must succeed before RunFrame does any work. Each frame then settles
 * the screen size, feeds the waiting events to the world, passes a change of pause on to the
 * sound, steps the world, draws and paces itself. wasPaused_ keeps the pause state last acted on,
 * which also decides whether the frame is drawn.
 */
#include "sdl/module/WindowHost.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "sdl/module/SdlAudioDevice.h"

namespace sdlfront {

WindowHost::WindowHost() : WindowHost(Options{}) {}

WindowHost::WindowHost(Options options) : options_(std::move(options)) {}

WindowHost::~WindowHost() {
    // Each object goes before the one it was built on: the drawing code, the SDL renderer, the
    // window, then the video subsystem.
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowHost::TryOpen(std::string& why) {
    // Opening twice is harmless: the window already there is kept.
    if (window_) return true;
    // Android's back button is the game's Back key, not the system's way out of the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers open windows without error but put nothing on a screen, so success alone does
    // not prove there is a display.
    const bool invisible =
        driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
    // Undoes whatever has been opened so far and clears the members, so the destructor does not
    // release it again and TryOpen can be called once more. The reason is already a string of its
    // own, so SDL calls made during the cleanup cannot change it.
    auto fail = [&](std::string reason) {
        why = std::move(reason);
        if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
        if (window_) SDL_DestroyWindow(window_);
        sdlRenderer_ = nullptr;
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
        return false;
    };
    if (invisible && !options_.acceptInvisibleDrivers)
        return fail(std::string("no display: the '") + driver + "' video driver shows nothing");

    int width = std::max(1, options_.width), height = std::max(1, options_.height);
    SDL_Rect usable{};
    // For 1920 x 1080 on a usable area of 1280 x 720, fit is 0.6 and the window becomes 1152 x
    // 648. The 1.0 in the minimum keeps a large screen from enlarging it, and if the bounds are
    // not known the size stays as asked.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // A small screen gets a smaller first window of the same shape.
        const double fit = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
        width = static_cast<int>(width * fit);
        height = static_cast<int>(height * fit);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) return fail(std::string("no window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, 320, 180);

    sdlRenderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without acceleration the software renderer still gives a picture, though vsync is not asked
    // for here.
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) return fail(std::string("no renderer for the window: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_, &info);
    // Asks what was granted, not what was requested, since PaceFrame must do the waiting when
    // presenting does not.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    renderer_ = std::make_unique<Renderer>(sdlRenderer_, options_.contentDir);
    renderer_->SetTestCard(card_);
    input_.SetTestCard(card_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    input_.SetWindowSize(w, h);
    engine::Log::Info(std::string("Window: ") + std::to_string(w) + " x " + std::to_string(h) +
                      " (" + (driver ? driver : "?") + ", " + (info.name ? info.name : "?") + ")");
    // Starts the clock here, so the first PaceFrame does not measure from zero.
    frameStart_ = SDL_GetPerformanceCounter();
    return true;
}

void WindowHost::SetTestCard(TestCardHooks hooks) {
    // Kept as well as passed on, because the renderer may not exist yet; TryOpen hands it over
    // then.
    card_ = std::move(hooks);
    input_.SetTestCard(card_);
    if (renderer_) renderer_->SetTestCard(card_);
}

void WindowHost::SyncScreenSize(engine::World& world) {
    // Events say when the size changes; asking each frame also covers a world that was
    // created after the window.
    int w = 0, h = 0;
    // Also skips sizes below 1, leaving the last good one in place.
    if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w < 1 || h < 1) return;
    input_.SetWindowSize(w, h);
    engine::UiSystem& ui = engine::UiSystem::Of(world);
    if (ui.screenWidth() != w || ui.screenHeight() != h) ui.SetScreenSize(w, h);
}

bool WindowHost::RunFrame(engine::World& world, double deltaSeconds) {
    if (!window_) return false;
    // Before the events, so that pointer positions are flipped against the current height.
    SyncScreenSize(world);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (input_.Handle(event, world)) {
            case SdlInput::Action::ToggleFullscreen:
                ToggleFullscreen();
                break;
            case SdlInput::Action::Quit:
                closeRequested_ = true;
                break;
            case SdlInput::Action::None:
                break;
        }
    }
    // Compared once the queue is empty, so a minimise and a restore in the same batch leave the
    // sound alone. Only an SdlAudioDevice is paused; for any other device the cast gives null.
    if (input_.applicationPaused() != wasPaused_) {
        wasPaused_ = input_.applicationPaused();
        // Sound stops with the picture; the game hears the pause through the world.
        if (auto* audio = world.Get<engine::AudioSystem>())
            if (auto* device = dynamic_cast<SdlAudioDevice*>(&audio->device()))
                device->SetPaused(wasPaused_);
    }
    // The world is stepped while paused too; only the drawing is left out.
    world.Frame(deltaSeconds);
    if (!wasPaused_) {  // a minimised window has nothing to show
        renderer_->Draw(world);
        SDL_RenderPresent(sdlRenderer_);
    }
    PaceFrame();
    // The frame in which the close arrives is still run to its end before the host hears of it.
    return !closeRequested_ && !world.quitRequested();
}

void WindowHost::PaceFrame() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // Includes any time spent waiting in the present call, so only what is left of the minimum is
    // slept.
    const double spent = static_cast<double>(now - frameStart_) / frequency;
    // A paused frame presents nothing, so even with vsync it has to sleep here or the loop would
    // spin. With a minimum of 0.02 s and 0.0125 s spent, the remaining 7.5 ms are cut to 7.
    if ((!vsync_ || wasPaused_) && spent < options_.minFrameSeconds)
        SDL_Delay(static_cast<Uint32>((options_.minFrameSeconds - spent) * 1000.0));
    // Read again after the sleep, which would otherwise count as time spent by the next frame.
    frameStart_ = SDL_GetPerformanceCounter();
}

void WindowHost::ToggleFullscreen() {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool WindowHost::fullscreen() const {
    // SDL's desktop fullscreen flag contains this bit, so the test holds for the mode used here.
    // Asking SDL each time leaves no copy to fall out of step.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace sdlfront
