// seekfind: the game in a window, or headless (automatic play-through, scripted input,
// screenshots, content validation).
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/AutoPlayer.h"
#include "cli/GameHost.h"
#include "cli/HeadlessRunner.h"
#include "cli/InputScript.h"
#include "cli/Options.h"
#include "cli/Screenshot.h"
#include "cli/WindowRunner.h"
#include "engine/core/Log.h"
#include "engine/data/TypeCatalog.h"
#include "engine/data/ValidateContent.h"
#include "game/GameTypes.h"

namespace {

// Returns 2 when the run cannot start (script, trace file or boot), 1 when it ran but logged
// errors, missed its screenshot or lost part of its trace, and otherwise 0.
int RunHeadless(cli::Options options) {
    std::optional<cli::InputScript> script;
    std::string error;
    if (!options.scriptPath.empty()) {
        script = cli::InputScript::Load(options.scriptPath, error);
        if (!script) {
            std::cerr << "seekfind: " << error << "\n";
            return 2;
        }
    }
    // Declared before the runner, which is given a pointer to it, so the stream outlives the
    // runner.
    std::ofstream traceFile;
    if (!options.traceFile.empty()) {
        traceFile.open(options.traceFile, std::ios::out | std::ios::trunc);
        if (!traceFile) {
            std::cerr << "seekfind: --trace-file: " << options.traceFile
                      << " cannot be written: " << std::strerror(errno) << "\n";
            return 2;
        }
    }
    cli::GameHost host(options);
    cli::HeadlessRunner runner(host, std::cout);  // before Boot: start-up is part of the run
    // Set before Boot, so that start-up events are traced as well. Null means that no separate
    // trace file was asked for.
    runner.Trace(options.trace, traceFile.is_open() ? &traceFile : nullptr);
    if (!host.Boot(nullptr, error)) {
        std::cerr << "seekfind: " << error << "\n";
        return 2;
    }

    const bool screenshot = !options.screenshotPath.empty();
    double seconds = options.seconds.value_or(options.autoplay ? cli::AutoPlayer::kTimeLimitSeconds
                                                                : 60.0);
    // A screenshot's time overrides the length: --seconds 20 with --at 3.5 simulates 3.5 s.
    // Otherwise --seconds decides, then the automatic player's limit, then 60 s.
    if (screenshot) seconds = options.screenshotAt;
    else if (!options.seconds && !options.autoplay)
        std::cout << "headless: no --seconds given, simulating " << seconds << " s of game time\n";
    std::optional<cli::AutoPlayer> autoplay;
    if (options.autoplay) {
        cli::AutoPlayer::Settings settings;
        settings.propTour = options.propTour;
        settings.tapPoints = options.tapPoints;
        autoplay.emplace(host, std::cout, settings);
    }

    // Scripted input that is due goes in before the automatic player moves. Without that player
    // the callback returns false every time.
    auto feedScript = [&] {
        if (script) script->FeedDue(host.world());
        return autoplay && autoplay->Step();
    };
    if (script) script->FeedDue(host.world());  // events at time 0
    cli::HeadlessRunner::Summary summary = runner.Run(seconds, feedScript);
    bool shot = false;
    if (screenshot) {
        if (options.checkLayout) {
            std::vector<std::string> problems;
            // A stream of its own, so the fixed two-decimal format does not stick to std::cout.
            // The label reads like "Level1 at 3.50 s".
            std::ostringstream screen;
            screen << host.world().activeScene().name() << " at " << std::fixed
                   << std::setprecision(2) << seconds << " s";
            shot = cli::TakeCheckedScreenshot(host, options.screenshotPath, screen.str(),
                                              problems, error);
            for (const std::string& problem : problems) engine::Log::Error("layout: " + problem);
        } else {
            shot = cli::TakeScreenshot(host, options.screenshotPath, error);
        }
        if (!shot) engine::Log::Error("screenshot: " + error);
    }
    // Taken while the player still exists, and printed only after the summary.
    const std::string outcome = autoplay ? autoplay->Outcome() : std::string();
    // The player goes before Finish, so whatever its end logs still comes ahead of the summary.
    autoplay.reset();
    // The end of the run logs too (objects going, the store saving): before the summary.
    runner.Finish(summary);
    cli::PrintSummary(summary, std::cout);
    if (!outcome.empty()) std::cout << outcome << "\n";
    if (shot) std::cout << "screenshot: " << options.screenshotPath << " at " << seconds << " s\n";
    if (screenshot && !shot) return 1;
    // Writes are buffered, so a full disk may show only at this flush; the stream's destructor
    // would drop the failure silently.
    if (traceFile.is_open() && !traceFile.flush()) {
        std::cerr << "seekfind: --trace-file: " << options.traceFile
                  << " could not be written completely\n";
        return 1;
    }
    return summary.errors ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Skips argv[0], the program's name.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = cli::ParseOptions(args, error);
    if (!options) {
        std::cerr << "seekfind: " << error << "\n";
        return 2;
    }
    switch (options->command) {
        case cli::Options::Command::Help:
            std::cout << cli::UsageText();
            return 0;
        case cli::Options::Command::Version:
            std::cout << "seekfind " << SF_VERSION << "\n";
            return 0;
        case cli::Options::Command::Validate: {
            std::string dir = options->validateDir.empty() ? cli::FindContentDir(*options)
                                                           : options->validateDir;
            // Validate and Types return without ever creating a GameHost, so the types are
            // registered here, before the content is read or the catalogue written.
            game::RegisterAllTypes();
            return engine::ValidateContent(dir, std::cout);
        }
        case cli::Options::Command::Types:
            game::RegisterAllTypes();
            engine::WriteTypeCatalog(std::cout);
            return 0;
        case cli::Options::Command::Play:
            break;
    }
    if (!options->headless) {
        std::string why;
        int status = 0;
        // True also covers a window that opened but whose game failed to boot, with status 2. Only
        // false, when no window came up, leads on to the headless run.
        if (cli::TryRunWindow(*options, status, why)) return status;
        std::cout << "No window could be opened (" << why
                  << "); running the headless play-through instead.\n";
        options->headless = true;
        // Besides playing the game, this changes the default length from 60 s to the automatic
        // player's time limit. The other options keep their values.
        options->autoplay = true;
    }
    return RunHeadless(*options);
}
