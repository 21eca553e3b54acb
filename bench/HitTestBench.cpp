// Hit testing with 2,000 tap targets: a screen canvas of 40 panels holding 50 images each,
// some turned or scaled, some not raycast targets, some panels on canvases of their own that
// override sorting. Refresh walks the scenes once (every frame with a press or release does
// it); a hit test then goes front to back through the list it made.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

constexpr int kPanels = 40;
constexpr int kPerPanel = 50;

GameObject* Ui(World& world, const std::string& name, GameObject* parent) {
    return world.CreateObject(name, parent, &TypeOf<RectTransform>());
}

class Scene {
public:
    Scene() {
        GameObject* canvas = Ui(world, "Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        for (int p = 0; p < kPanels; ++p) {
            GameObject* panel = Ui(world, "Panel" + std::to_string(p), canvas);
            RectTransform* pr = RectTransform::Of(panel);
            pr->sizeDelta = {480, 216};
            pr->SetAnchoredPosition({-720.0f + 480.0f * static_cast<float>(p % 4),
                                     -432.0f + 216.0f * static_cast<float>(p / 4 % 5)});
            if (p % 7 == 3) {
                auto* c = panel->AddComponent<Canvas>();
                c->overrideSorting = true;
                c->sortingOrder = p % 3;
            }
            for (int i = 0; i < kPerPanel; ++i) {
                GameObject* item = Ui(world, "Item" + std::to_string(i), panel);
                RectTransform* rt = RectTransform::Of(item);
                rt->sizeDelta = {60, 40};
                rt->SetAnchoredPosition({-200.0f + 40.0f * static_cast<float>(i % 10),
                                         -80.0f + 40.0f * static_cast<float>(i / 10)});
                if (i % 5 == 1) rt->localEulerAngles.z = 30;
                if (i % 5 == 2) rt->localScale = {1.5f, 0.5f, 1};
                auto* image = item->AddComponent<Image>();
                image->raycastTarget = i % 9 != 4;
                item->AddComponent<Button>();
            }
        }
        // Points spread over the canvas, the same for every run.
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (Vec2& p : points) p = {next() * 1920, next() * 1080};
    }

    World world;
    UiSystem& ui = UiSystem::Of(world);
    Vec2 points[1024];
};

void BM_HitTest(benchmark::State& state) {
    Scene scene;
    scene.ui.Refresh();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto* hit = scene.ui.HitTest(scene.points[i++ & 1023]);
        hits += hit != nullptr;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["targets"] = static_cast<double>(scene.ui.elements().size());
    state.counters["hit_ratio"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HitTest);

// A point in a gap between all targets: every one of them is looked at.
void BM_HitTestMiss(benchmark::State& state) {
    Scene scene;
    scene.ui.Refresh();
    const Vec2 gap{5, 5};
    for (auto _ : state) benchmark::DoNotOptimize(scene.ui.HitTest(gap));
}
BENCHMARK(BM_HitTestMiss);

void BM_Refresh(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.ui.Refresh().data());
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMicrosecond);

// What a tap costs the frame it lands in: a fresh walk and one hit test.
void BM_Raycast(benchmark::State& state) {
    Scene scene;
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(scene.ui.Raycast(scene.points[i++ & 1023]));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
