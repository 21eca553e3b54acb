#include "cli/WindowRunner.h"

#include <chrono>
#include <iostream>

#include "cli/GameHost.h"
#include "cli/TestCardHooks.h"

#ifdef SF_HAVE_SDL
#include "sdl/SdlAudioDevice.h"
#include "sdl/WindowHost.h"
#endif

namespace cli {

bool TryRunWindow(const Options& options, int& status, std::string& why) {
#ifdef SF_HAVE_SDL
    GameHost game(options);
    sdlfront::WindowHost::Options windowOptions;
    windowOptions.contentDir = FindContentDir(options);
    sdlfront::WindowHost window(windowOptions);
    if (!window.TryOpen(why)) return false;

    std::string error;
    if (!game.Boot(sdlfront::SdlAudioDevice::OpenOrSilent(), error)) {
        std::cerr << "seekfind: " << error << "\n";
        status = 2;
        return true;
    }
    window.SetTestCard(TestCardHooksFor(game.ads()));

    // Frames follow the real clock; a long stall (a debugger, a suspended laptop) counts as
    // one long frame, which the engine cuts to its maximum.
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (;;) {
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (!window.RunFrame(game.world(), dt)) break;
    }
    status = 0;
    return true;
#else
    (void)options;
    (void)status;
    why = "this build has no window front end";
    return false;
#endif
}

}  // namespace cli
