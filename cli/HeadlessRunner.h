#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cli/GameHost.h"
#include "cli/TraceWriter.h"

namespace cli {

// Runs the game without a window: fixed frame lengths and a real-time clock that advances
// with them, so that a run with the same options ends in the same state every time.
class HeadlessRunner {
public:
    struct Summary {
        std::int64_t frames = 0;
        double gameSeconds = 0;
        std::vector<std::string> scenesVisited;
        std::string finalScene;
        int errors = 0;
        int warnings = 0;
        bool quit = false;
        std::uint64_t stateHash = 0;
    };

    // `transcript` receives one line per log entry, stamped with the game time. The runner
    // may be made before the host boots, so that a trace sees the boot too.
    HeadlessRunner(GameHost& host, std::ostream& transcript);
    ~HeadlessRunner();

    // Traces the given channels from now on while the runner lives, into the transcript or
    // into `out`; no channels turns the trace off.
    void Trace(std::uint8_t channels, std::ostream* out = nullptr);

    // Runs frames until `seconds` of game time have passed, the game quits, or `until`
    // (checked after every frame) says stop.
    Summary Run(double seconds, const std::function<bool()>& until = {});

    // A hash of the final state: the objects of the loaded scenes, the preference keys the
    // game uses, and the log.
    static std::uint64_t StateHash(engine::World& world, const std::vector<std::string>& log);

private:
    GameHost& host_;
    std::ostream& transcript_;
    std::mutex transcriptMutex_;  // log lines may come from other threads
    std::unique_ptr<TraceWriter> trace_;
};

void PrintSummary(const HeadlessRunner::Summary& summary, std::ostream& out);

}  // namespace cli
