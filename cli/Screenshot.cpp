#include "cli/Screenshot.h"

#include "cli/GameHost.h"
#include "cli/TestCardHooks.h"
#include "engine/ui/Screen.h"

#ifdef SF_HAVE_SDL
#include "sdl/FrontEnd.h"
#endif

namespace cli {

bool TakeScreenshot(GameHost& host, const std::string& path, std::string& error) {
#ifdef SF_HAVE_SDL
    const sdlfront::FrontEnd* frontEnd = sdlfront::LoadFrontEnd(error);
    if (!frontEnd) return false;
    return frontEnd->Capture(host.world(), path, engine::Screen::width(), engine::Screen::height(),
                             host.contentDir(), TestCardHooksFor(host.ads()), error);
#else
    (void)host;
    (void)path;
    error = "this build has no renderer (built without SDL)";
    return false;
#endif
}

}  // namespace cli
