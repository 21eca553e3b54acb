// Throughput of handing jobs to the main thread: AddJob from 1 or 8 producer threads while
// the main thread drains once per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "game/app/MainThreadDispatcher.h"

namespace {

// Producer threads queue small counting jobs while this thread runs frames until the count shows
// that all have run; starting and joining the threads is part of the measured time.
void BM_AddJobAndDrain(benchmark::State& state) {
    const int producers = static_cast<int>(state.range(0));
    constexpr int kJobsPerProducer = 20000;
    engine::World world;
    auto* dispatcher =
        world.CreateObject("Dispatcher")->AddComponent<game::MainThreadDispatcher>();
    dispatcher->Init();
    world.Frame(0);
    std::atomic<long> ran{0};
    for (auto _ : state) {
        // Reset before any producer starts, or jobs of the last iteration would count towards this
        // one.
        ran = 0;
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back([&] {
                for (int i = 0; i < kJobsPerProducer; ++i)
                    dispatcher->AddJob([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
            });
        // With 8 producers this is 160,000 jobs. Waiting for all of them also keeps every queued
        // reference to the counter valid.
        const long total = static_cast<long>(producers) * kJobsPerProducer;
        while (ran.load(std::memory_order_relaxed) < total) world.Frame(1.0 / 60);
        for (auto& t : threads) t.join();
    }
    state.SetItemsProcessed(state.iterations() * producers * kJobsPerProducer);
}
BENCHMARK(BM_AddJobAndDrain)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
