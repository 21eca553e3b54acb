// Cost of preference writes on a file store (WAL, full sync) and of the reads the game makes
// on every access. The file lives under $TMPDIR (or /tmp): put that on the disk you care about.

#include "engine/platform/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// A store in a folder of its own, removed afterwards.
class TempStore {
public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").native();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        store_.emplace(dir_ / "prefs.sqlite3");
    }
    ~TempStore() {
        store_.reset();
        fs::remove_all(dir_);
    }
    engine::PreferenceStore& operator*() { return *store_; }

private:
    fs::path dir_;
    std::optional<engine::PreferenceStore> store_;
};

void BM_SetInt(benchmark::State& state) {
    TempStore store;
    std::int32_t value = 0;
    for (auto _ : state) (*store).SetInt("CompletedLevelsInSesstion", ++value);
    if (!(*store).IsPersistent()) state.SkipWithError("the store fell back to memory");
}

void BM_SetFloat(benchmark::State& state) {
    TempStore store;
    float value = 0.0f;
    for (auto _ : state) {
        value = value >= 1.0f ? 0.0f : value + 0.01f;
        (*store).SetFloat("VolumeSounds", value);
    }
    if (!(*store).IsPersistent()) state.SkipWithError("the store fell back to memory");
}

// A slider held still writes the same value every frame: no disk work.
void BM_SetFloatUnchanged(benchmark::State& state) {
    TempStore store;
    for (auto _ : state) (*store).SetFloat("VolumeSounds", 0.5f);
}

void BM_GetInt(benchmark::State& state) {
    TempStore store;
    for (int level = 1; level <= 8; ++level)
        (*store).SetInt("CompleteLevel" + std::to_string(level), 1);
    for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt("CompleteLevel5", 0));
}

// Opening reads and checks the whole file; the game does it once at start-up.
void BM_Open(benchmark::State& state) {
    TempStore store;
    for (int i = 0; i < 20; ++i) (*store).SetInt("key" + std::to_string(i), i);
    const fs::path path = (*store).Path();
    for (auto _ : state) {
        engine::PreferenceStore reopened(path);
        benchmark::DoNotOptimize(reopened.HasKey("key3"));
    }
}

// Writes wait for the disk, so wall time is what the main thread loses.
BENCHMARK(BM_SetInt)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SetFloat)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SetFloatUnchanged)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Open)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
