/*
 * Draws the host's current world to an image file through the SDL front end and, on request,
 * checks the layout of that same frame. Both public functions go through Shoot and differ only in
 * the pointers they pass. A build without SF_HAVE_SDL fails each call with a fixed reason.
 */
#include "cli/Screenshot.h"

#include "cli/GameHost.h"
#include "cli/LayoutCheck.h"
#include "cli/TestCardHooks.h"
#include "engine/ui/Screen.h"

#ifdef SF_HAVE_SDL
#include "sdl/FrontEnd.h"
#endif

namespace cli {

namespace {

// `screen` and `problems` go together: `screen` is dereferenced whenever `problems` is set.
bool Shoot(GameHost& host, const std::string& path, const std::string* screen,
           std::vector<std::string>* problems, std::string& error) {
#ifdef SF_HAVE_SDL
    const sdlfront::FrontEnd* frontEnd = sdlfront::LoadFrontEnd(error);
    if (!frontEnd) return false;
    sdlfront::DrawnLayout layout;
    if (!frontEnd->Capture(host.world(), path, engine::Screen::width(), engine::Screen::height(),
                           host.contentDir(), TestCardHooksFor(host.ads()),
                           problems ? &layout : nullptr, error))
        return false;
    // Replaces the old contents of `problems`. Layout faults do not fail the shot, as the image is
    // already written.
    if (problems) *problems = CheckLayout(host.world(), layout, *screen);
    return true;
#else
    (void)host;
    (void)path;
    (void)screen;
    (void)problems;
    error = "this build has no renderer (built without SDL)";
    return false;
#endif
}

}  // namespace

bool TakeScreenshot(GameHost& host, const std::string& path, std::string& error) {
    return Shoot(host, path, nullptr, nullptr, error);
}

bool TakeCheckedScreenshot(GameHost& host, const std::string& path, const std::string& screen,
                           std::vector<std::string>& problems, std::string& error) {
    return Shoot(host, path, &screen, &problems, error);
}

}  // namespace cli
