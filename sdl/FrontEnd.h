#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "sdl/DrawnLayout.h"
#include "sdl/TestCard.h"

namespace engine {
class AudioDevice;
class World;
}  // namespace engine

namespace sdlfront {

// What the program sees of the window front end. Plain C++: SDL and the display, sound and font
// libraries stay inside the front end, which is a module loaded only when a window or a picture
// is wanted, so a headless run never maps them.

struct WindowOptions {
    std::string title = "Seek & Find";
    int width = 1280;  // the window's first size; the canvas is letterboxed into it
    int height = 720;
    bool fullscreen = false;
    std::filesystem::path contentDir;  // for sprites without decoded pixels
    // The dummy and off-screen video drivers show nothing, so by default they count as no
    // display (the game then runs headless). Tests accept them to run real frames.
    bool acceptInvisibleDrivers = false;
    // Without vertical sync, RunFrame sleeps out the rest of a frame of this length.
    double minFrameSeconds = 1.0 / 60.0;
};

// The game in a desktop window: the 1920 x 1080 canvas letterboxed into a resizable window.
class Window {
public:
    virtual ~Window() = default;

    // Opens the window. False, with a one-line reason, when there is no display to open it
    // on; nothing is left open then.
    virtual bool TryOpen(std::string& why) = 0;
    virtual void SetTestCard(TestCardHooks hooks) = 0;
    // One frame: feeds the pending window events to the world, runs its frame of
    // `deltaSeconds`, draws and presents it. False once the window was closed or the game
    // asked to quit; the host then stops calling it.
    virtual bool RunFrame(engine::World& world, double deltaSeconds) = 0;
};

class FrontEnd {
public:
    // Bumped whenever this interface changes, so that a module left over from another build
    // is refused rather than called through the wrong table.
    static constexpr int kInterfaceVersion = 2;

    virtual ~FrontEnd() = default;

    virtual std::unique_ptr<Window> MakeWindow(WindowOptions options) const = 0;
    // The system's sound output or, when none opens, the silent device (saying so in the
    // log): the game runs on without sound.
    virtual std::unique_ptr<engine::AudioDevice> OpenAudioOrSilent() const = 0;
    // The world as it is now drawn off screen, width x height pixels, with the test card on
    // top if one is up, written to a PNG file; with `layout`, also where each image and text
    // of that frame landed. False with `error` set when it cannot be.
    virtual bool Capture(engine::World& world, const std::filesystem::path& file, int width,
                         int height, const std::filesystem::path& contentDir,
                         const TestCardHooks& card, DrawnLayout* layout,
                         std::string& error) const = 0;
};

// The front end, loaded the first time it is asked for (or linked in, where there is no
// dynamic loading). Null, with the reason in `why`, when it cannot be loaded; later calls give
// the same answer. Any thread.
const FrontEnd* LoadFrontEnd(std::string& why);

}  // namespace sdlfront

// The module's one entry point: its front end when it was built for `interfaceVersion`,
// otherwise null.
extern "C" const sdlfront::FrontEnd* seekfind_front_end(int interfaceVersion);
