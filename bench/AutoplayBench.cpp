// The whole automatic play-through (start-up, eight levels, back to the menu) in a release
// build: the workload a frame-time regression shows up in first.
#include <benchmark/benchmark.h>

#include <sstream>

#include "cli/AutoPlayer.h"
#include "cli/GameHost.h"
#include "cli/HeadlessRunner.h"

namespace {

// Argument: the traced channels (0: no trace, the normal run; 15: all four, written to a
// stream that keeps nothing).
void BM_AutoplayAllLevels(benchmark::State& state) {
    std::int64_t frames = 0;
    for (auto _ : state) {
        cli::Options options;
        options.headless = true;
        options.autoplay = true;
        options.contentDir = SF_SOURCE_DIR "/content";
        cli::GameHost host(options);
        std::ostringstream transcript;
        std::ostream discard(nullptr);
        cli::HeadlessRunner runner(host, transcript);
        runner.Trace(static_cast<std::uint8_t>(state.range(0)), &discard);
        std::string error;
        if (!host.Boot(nullptr, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        cli::AutoPlayer player(host, transcript);
        auto summary = runner.Run(cli::AutoPlayer::kTimeLimitSeconds, [&] { return player.Step(); });
        if (!player.finished()) state.SkipWithError("the play-through did not finish");
        frames += summary.frames;
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AutoplayAllLevels)
    ->Arg(0)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
