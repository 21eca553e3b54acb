// Volume regulation writes the volume of every regulated source at every physics step; this
// measures one such write on a playing source and checks that it allocates nothing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace engine;

constexpr int kSources = 1000;

// kSources sources playing a looping main clip, each with a one-shot over it if asked.
std::vector<AudioSource*> PlayingSources(World& world, bool withOneShot) {
    auto clip = AudioClip::Silent("Loop", 1, 8000);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < kSources; ++i) {
        auto* s = world.CreateObject("Source" + std::to_string(i))->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetLoop(true);
        s->Play();
        if (withOneShot) s->PlayOneShot(clip);
        sources.push_back(s);
    }
    return sources;
}

// 1,000 sources, each with a looping main clip and a one-shot playing, as during a level.
void BM_SetVolumeOnPlayingSources(benchmark::State& state) {
    World world;
    const std::vector<AudioSource*> sources = PlayingSources(world, true);
    bool odd = false;
    const std::size_t before = testing_support::AllocationCount();
    for (auto _ : state) {
        // A changing value, so that every write reaches the voices.
        const float volume = (odd = !odd) ? 0.3f : 0.7f;
        for (AudioSource* s : sources) s->SetVolume(volume);
        benchmark::ClobberMemory();
    }
    const std::size_t allocations = testing_support::AllocationCount() - before;
    state.SetItemsProcessed(state.iterations() * kSources);
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations) state.SkipWithError("setting volumes allocated");
}
BENCHMARK(BM_SetVolumeOnPlayingSources);

// The regulators' usual case: the setting has not changed since the last step.
void BM_SetUnchangedVolume(benchmark::State& state) {
    World world;
    const std::vector<AudioSource*> sources = PlayingSources(world, false);
    for (auto _ : state) {
        for (AudioSource* s : sources) s->SetVolume(0.4f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSources);
}
BENCHMARK(BM_SetUnchangedVolume);

}  // namespace
