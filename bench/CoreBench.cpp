// Frame costs of the engine core, each next to the baseline it is judged against.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

int g_sink = 0;

// Four component types with a small Update each, as a level's props would have.
template <int N>
class Mover : public Component {
public:
    int counter = 0;
    void Update() override { counter += N; }
};

class Idle : public Component {};  // no per-frame moment at all

// The baseline: a bare loop of virtual calls over the same number of heap objects.
struct Base {
    virtual ~Base() = default;
    virtual void Update() = 0;
};
template <int N>
struct Plain : Base {
    int counter = 0;
    void Update() override { counter += N; }
};

constexpr int kComponents = 10000;

void BM_BareVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> objects;
    for (int i = 0; i < kComponents; ++i) {
        switch (i % 4) {
            case 0: objects.push_back(std::make_unique<Plain<1>>()); break;
            case 1: objects.push_back(std::make_unique<Plain<2>>()); break;
            case 2: objects.push_back(std::make_unique<Plain<3>>()); break;
            default: objects.push_back(std::make_unique<Plain<4>>()); break;
        }
    }
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareVirtualLoop);

// A whole frame with 10,000 updating components. The fixed step is switched off so the
// frame is the update loop plus the engine's fixed per-frame work.
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    World world;
    world.SetFixedDeltaTime(0);
    for (int i = 0; i < kComponents; ++i) {
        GameObject* o = world.CreateObject("o");
        switch (i % 4) {
            case 0: o->AddComponent<Mover<1>>(); break;
            case 1: o->AddComponent<Mover<2>>(); break;
            case 2: o->AddComponent<Mover<3>>(); break;
            default: o->AddComponent<Mover<4>>(); break;
        }
    }
    world.Frame(1.0 / 60);
    for (auto _ : state) {
        world.Frame(1.0 / 60);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameWithUpdatingComponents);

// Objects without per-frame moments cost nothing per frame: compare with an empty world.
void BM_FrameWithIdleObjects(benchmark::State& state) {
    World world;
    world.SetFixedDeltaTime(0);
    for (int64_t i = 0; i < state.range(0); ++i) world.CreateObject("idle")->AddComponent<Idle>();
    world.Frame(1.0 / 60);
    for (auto _ : state) world.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameWithIdleObjects)->Arg(0)->Arg(kComponents);

class Sleeper : public Component {
public:
    Routine Sleep(double first) {
        co_await WaitForSeconds(static_cast<float>(first));
        for (;;) co_await WaitForSeconds(1e6f);
    }
    Routine EveryFrame() {
        for (;;) {
            ++g_sink;
            co_await WaitForNextFrame();
        }
    }
};

// 100,000 routines parked on long waits, of which range(0) per frame are due: the frame
// costs what is due.
void BM_ParkedRoutines(benchmark::State& state) {
    World world;
    world.SetFixedDeltaTime(0);
    auto* owner = world.CreateObject("owner")->AddComponent<Sleeper>();
    const int due = static_cast<int>(state.range(0));
    const double frame = 1.0 / 60;
    // Stagger the wake-ups so that `due` routines wake in each of the measured frames.
    const int parked = 100000;
    for (int i = 0; i < parked; ++i) {
        double wake = due ? frame * (1 + i / due) : 1e5;
        owner->StartCoroutine(owner->Sleep(wake));
    }
    world.Frame(0);
    for (auto _ : state) world.Frame(frame);
}
BENCHMARK(BM_ParkedRoutines)->Arg(0)->Arg(100)->Iterations(900);

// One routine resumed every frame, against one virtual call.
void BM_RoutineResume(benchmark::State& state) {
    World world;
    world.SetFixedDeltaTime(0);
    auto* owner = world.CreateObject("owner")->AddComponent<Sleeper>();
    for (int i = 0; i < kComponents; ++i) owner->StartCoroutine(owner->EveryFrame());
    world.Frame(0);
    for (auto _ : state) world.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_RoutineResume);

void BM_VirtualCallPerItem(benchmark::State& state) {
    std::vector<std::unique_ptr<Base>> objects;
    for (int i = 0; i < kComponents; ++i) objects.push_back(std::make_unique<Plain<1>>());
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_VirtualCallPerItem);

}  // namespace

// ---- how a routine's cost grows with the number of routines ----
// Each reports the time per routine; compare /100 with /100000.

class Ticker : public Component {
public:
    Routine Every(double seconds) {
        for (;;) co_await WaitForSeconds(static_cast<float>(seconds));
    }
    Routine Park() {
        for (;;) co_await WaitForSeconds(1e6f);
    }
};

// Every routine waits half a frame, so each is due in every frame.
void BM_TimersDueEveryFrame(benchmark::State& state) {
    World world;
    world.SetFixedDeltaTime(0);
    auto* owner = world.CreateObject("owner")->AddComponent<Ticker>();
    const auto n = state.range(0);
    for (int64_t i = 0; i < n; ++i) owner->StartCoroutine(owner->Every(1.0 / 120));
    world.Frame(0);
    for (auto _ : state) world.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TimersDueEveryFrame)->Arg(100)->Arg(100000);

// Waits of 1 to 64 frames: about a sixteenth of the routines are due in a frame.
void BM_StaggeredTimers(benchmark::State& state) {
    World world;
    world.SetFixedDeltaTime(0);
    auto* owner = world.CreateObject("owner")->AddComponent<Ticker>();
    const auto n = state.range(0);
    double due = 0;
    for (int64_t i = 0; i < n; ++i) {
        double wait = (1 + static_cast<double>(i % 64)) / 60 - 1.0 / 240;
        due += 1 / wait;
        owner->StartCoroutine(owner->Every(wait));
    }
    world.Frame(0);
    for (auto _ : state) world.Frame(1.0 / 60);
    // Resumes per frame: each routine wakes once per its wait.
    state.SetItemsProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * due / 60));
}
BENCHMARK(BM_StaggeredTimers)->Arg(100)->Arg(100000);

// Start n routines on one component, stop a third one by one, the rest all at once.
void BM_StartStop(benchmark::State& state) {
    World world;
    world.SetFixedDeltaTime(0);
    auto* owner = world.CreateObject("owner")->AddComponent<Ticker>();
    const auto n = state.range(0);
    std::vector<Coroutine> started(static_cast<std::size_t>(n));
    for (auto _ : state) {
        for (auto& c : started) c = owner->StartCoroutine(owner->Park());
        for (std::size_t i = 0; i < started.size(); i += 3) owner->StopCoroutine(started[i]);
        owner->StopAllCoroutines();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StartStop)->Arg(100)->Arg(100000);
