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
#include "engine/core/Log.h"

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

    // `transcript` receives one line per log entry, stamped with the game time, from now
    // until the runner goes: make it before the host boots, so start-up is counted too (and a
    // trace sees the boot).
    HeadlessRunner(GameHost& host, std::ostream& transcript);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    // Traces the given channels from now on while the runner lives, into the transcript or
    // into `out`; no channels turns the trace off.
    void Trace(std::uint8_t channels, std::ostream* out = nullptr);

    // Runs frames until `seconds` of game time have passed, the game quits, or `until`
    // (checked after every frame) says stop.
    Summary Run(double seconds, const std::function<bool()>& until = {});

    // Shuts the host down (what that logs is part of the run) and counts into `summary`
    // every error and warning since the runner was made.
    void Finish(Summary& summary);

    // A hash of the final state: the objects of the loaded scenes, the preference keys the
    // game uses, and the log.
    static std::uint64_t StateHash(engine::World& world, const std::vector<std::string>& log);

private:
    void Write(const engine::LogEntry& entry);

    GameHost& host_;
    std::ostream& transcript_;
    std::mutex transcriptMutex_;  // log lines may come from other threads
    std::vector<std::string> lines_;
    int errors_ = 0;
    int warnings_ = 0;
    double endTime_ = 0;
    engine::Log::Sink previous_;
    std::unique_ptr<TraceWriter> trace_;
};

void PrintSummary(const HeadlessRunner::Summary& summary, std::ostream& out);

}  // namespace cli
