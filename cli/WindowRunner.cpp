#include "cli/WindowRunner.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>

#include "cli/FrameLoop.h"
#include "cli/GameHost.h"
#include "cli/TestCardHooks.h"
#include "cli/TraceWriter.h"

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
        std::ofstream traceFile;
        std::mutex traceMutex;
        std::unique_ptr<TraceWriter> trace;  // --trace: into --trace-file or the standard output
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
    if (options.trace) {
        std::ostream* out = &std::cout;
        if (!options.traceFile.empty()) {
            session->traceFile.open(options.traceFile, std::ios::out | std::ios::trunc);
            if (!session->traceFile) {
                std::cerr << "seekfind: --trace-file: " << options.traceFile
                          << " cannot be written\n";
                status = 2;
                return true;
            }
            out = &session->traceFile;
        }
        session->trace = std::make_unique<TraceWriter>(session->game, *out, session->traceMutex,
                                                       options.trace);
    }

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
