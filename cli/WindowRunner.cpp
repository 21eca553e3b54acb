#include "cli/WindowRunner.h"

#include <iostream>
#include <memory>

#include "cli/FrameLoop.h"
#include "cli/GameHost.h"
#include "cli/TestCardHooks.h"

#ifdef SF_HAVE_SDL
#include "engine/audio/AudioDevice.h"
#include "sdl/FrontEnd.h"
#endif

namespace cli {

bool TryRunWindow(const Options& options, int& status, std::string& why) {
#ifdef SF_HAVE_SDL
    const sdlfront::FrontEnd* frontEnd = sdlfront::LoadFrontEnd(why);
    if (!frontEnd) return false;
    // The frame loop owns the session: in a browser it outlives this call. The window goes
    // before the game, as it would at the end of a scope.
    struct Session {
        explicit Session(const Options& options) : game(options) {}
        GameHost game;
        std::unique_ptr<sdlfront::Window> window;
    };
    auto session = std::make_shared<Session>(options);
    sdlfront::WindowOptions windowOptions;
    windowOptions.contentDir = FindContentDir(options);
    session->window = frontEnd->MakeWindow(windowOptions);
    if (!session->window->TryOpen(why)) return false;

    std::string error;
    if (!session->game.Boot(frontEnd->OpenAudioOrSilent(), error)) {
        std::cerr << "seekfind: " << error << "\n";
        status = 2;
        return true;
    }
    session->window->SetTestCard(TestCardHooksFor(session->game.ads()));

    RunFrameLoop([session](double dt) {
        // Ads answers queued on the run's own clock (a build without threads) come due with
        // real time.
        session->game.AdvanceManualClock(dt);
        return session->window->RunFrame(session->game.world(), dt);
    });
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
