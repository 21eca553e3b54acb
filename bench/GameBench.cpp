// Whole-game figures next to their baselines: the frame that loads a level, the software
// render of a level at 1080p, and an empty world's frames (what a frame costs with nothing
// in it) for the play-through's speed to be read against.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "cli/GameHost.h"
#include "engine/core/World.h"
#include "sdl/module/OffscreenRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;

cli::Options LevelOptions(int level) {
    cli::Options options;
    options.headless = true;
    options.contentDir = SF_SOURCE_DIR "/content";
    options.scene = "Level" + std::to_string(level);
    return options;
}

// Boots the host on the manual clock; false, with the benchmark skipped for the reason, if
// it does not boot.
bool Boot(benchmark::State& state, cli::GameHost& host) {
    std::string error;
    if (!host.Boot(nullptr, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    host.UseManualClock();
    return true;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The first frame of a host started in a level: the scene load with every asset it reads.
void BM_LevelLoadFrame(benchmark::State& state) {
    for (auto _ : state) {
        cli::GameHost host(LevelOptions(static_cast<int>(state.range(0))));
        if (!Boot(state, host)) return;
        auto start = Clock::now();
        host.world().Frame(kFrame);
        state.SetIterationTime(Seconds(Clock::now() - start));
    }
}
BENCHMARK(BM_LevelLoadFrame)->DenseRange(1, 8)->UseManualTime()->Unit(benchmark::kMillisecond);

// Frames of a level drawn at 1920x1080 by the software renderer; reports the 99th percentile.
// The off-screen picture keeps what did not change; `inFull` draws every pixel of every frame
// (what a frame that changes everywhere, or a window's back buffer, costs).
void RenderLevel(benchmark::State& state, bool inFull) {
    cli::GameHost host(LevelOptions(static_cast<int>(state.range(0))));
    if (!Boot(state, host)) return;
    for (int i = 0; i < 120; ++i) {
        host.AdvanceManualClock(kFrame);
        host.world().Frame(kFrame);
    }
    std::string error;
    auto renderer = sdlfront::OffscreenRenderer::Create(1920, 1080, host.contentDir(), error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (inFull) renderer->renderer().SetKeepsPicture(false);
    // The first draw makes every texture (and decodes the pictures): that belongs to the
    // level's start, not to its frames.
    renderer->Draw(host.world());
    std::vector<double> times;
    double redrawn = 0;
    for (auto _ : state) {
        host.AdvanceManualClock(kFrame);
        host.world().Frame(kFrame);
        auto start = Clock::now();
        renderer->Draw(host.world());
        double t = Seconds(Clock::now() - start);
        times.push_back(t);
        state.SetIterationTime(t);
        redrawn += static_cast<double>(renderer->renderer().lastStats().redrawn);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        const std::size_t p99 = std::min(times.size() - 1, times.size() * 99 / 100);
        state.counters["p99_ms"] = 1000 * times[p99];
        // The share of the picture drawn afresh, on average.
        state.counters["redrawn"] = redrawn / static_cast<double>(times.size()) / (1920.0 * 1080);
    }
}
void BM_RenderLevel(benchmark::State& state) { RenderLevel(state, false); }
void BM_RenderLevelInFull(benchmark::State& state) { RenderLevel(state, true); }
BENCHMARK(BM_RenderLevel)
    ->DenseRange(1, 8)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLevelInFull)
    ->DenseRange(1, 8)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// The play-through's frame count in a world with nothing in it.
void BM_EmptyWorldFrames(benchmark::State& state) {
    const auto frames = state.range(0);
    for (auto _ : state) {
        engine::World world;
        for (int64_t i = 0; i < frames; ++i) world.Frame(kFrame);
    }
}
BENCHMARK(BM_EmptyWorldFrames)->Arg(13596)->Unit(benchmark::kMillisecond);

}  // namespace
