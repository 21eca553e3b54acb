// Content loading costs: a generated 2,000-object scene loaded through the type descriptions
// (and its text read alone), and a 20-object template cloned with Instantiate.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/BoundEvent.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/JsonParser.h"
#include "engine/data/JsonTree.h"
#include "engine/data/SceneLoader.h"

namespace {

// Writes a scene as JSON text and times the steps that turn it into live objects. The two
// component types describe their fields and an operation by name, and the text refers to them by
// those same names. Prepare runs before the benchmarks that load a scene; the two that only parse
// the text do without it. Loading starts from a fresh world in each iteration, while cloning loads
// one group once and copies it again and again.
class BenchGroup : public engine::Component {
public:
    std::string title;
    int hits = 0;
    void Hit() { ++hits; }
    static void Describe(engine::TypeBuilder<BenchGroup>& t) {
        t.Name("BenchGroup");
        t.Field("title", &BenchGroup::title);
        t.Operation("Hit", &BenchGroup::Hit);
    }
};

// One field for each kind of value the text carries: string, integer, vector, colour, list, object
// and component references, and a bound event. The described names must stay equal to the keys
// GenerateScene writes.
class BenchItem : public engine::Component {
public:
    std::string label;
    std::int32_t count = 0;
    engine::Vec3 offset;
    engine::Color tint;
    std::vector<std::int32_t> steps;
    engine::Ref<BenchItem> previous;
    engine::Ref<engine::GameObject> group;
    engine::BoundEvent onClick;
    static void Describe(engine::TypeBuilder<BenchItem>& t) {
        t.Name("BenchItem");
        t.Field("label", &BenchItem::label);
        t.Field("count", &BenchItem::count);
        t.Field("offset", &BenchItem::offset);
        t.Field("tint", &BenchItem::tint);
        t.Field("steps", &BenchItem::steps);
        t.Field("previous", &BenchItem::previous);
        t.Field("group", &BenchItem::group);
        t.Field("onClick", &BenchItem::onClick);
    }
};

// `groups` roots of `perGroup` children each: every child with a transform, a component of
// eight fields, a reference to its previous sibling and to its group, and a bound click.
std::string GenerateScene(int groups, int perGroup) {
    std::string text = R"({"name": "Bench", "objects": [)";
    for (int g = 0; g < groups; ++g) {
        std::string gid = "g" + std::to_string(g);
        // JSON allows no trailing comma, so the separator goes before every group but the first;
        // the children below do the same.
        if (g) text += ",";
        text += R"({"id": ")" + gid + R"(", "name": "Group )" + std::to_string(g) +
                R"(", "components": [{"type": "BenchGroup", "fields": {"title": "group"}}],)" +
                R"( "children": [)";
        for (int i = 0; i < perGroup; ++i) {
            // Ids are built from the indices: group 2, child 3 is "g2_3", with "#g2" as its group
            // and "#g2_2" as its previous sibling. Child 0 has no earlier sibling and leaves that
            // field out. Each reference thus points at an object that already began earlier in the
            // text.
            std::string id = gid + "_" + std::to_string(i);
            if (i) text += ",";
            text += R"({"id": ")" + id + R"(", "name": "Item", "transform": {"localPosition": [)" +
                    std::to_string(i) +
                    R"(, 2, 0]}, "components": [{"type": "BenchItem", "fields": {)"
                    R"("label": "item", "count": )" +
                    std::to_string(i) +
                    R"(, "offset": [1, 2, 3], "tint": "#80FF00FF", "steps": [1, 2, 3],)" +
                    R"( "group": "#)" + gid + R"(",)" +
                    (i ? R"( "previous": "#)" + gid + "_" + std::to_string(i - 1) + R"(",)"
                       : std::string()) +
                    R"( "onClick": [{"target": "#)" + gid +
                    R"(", "type": "BenchGroup", "op": "Hit"}]}}]})";
        }
        text += "]}";
    }
    return text + "]}";
}

void Prepare() {
    // The empty sink drops log entries, so writing them out does not add to the timings.
    engine::Log::SetSink([](const engine::LogEntry&) {});
    // The scene names its component types only as text, so both are touched here, before a load
    // has to find them.
    engine::TypeOf<BenchGroup>();
    engine::TypeOf<BenchItem>();
}

void BM_LoadScene2000Objects(benchmark::State& state) {
    Prepare();
    const std::string text = GenerateScene(100, 19);  // 100 groups + 1,900 items
    std::size_t objects = 0;
    for (auto _ : state) {
        // Creating the world is kept off the clock; constructing the loader and loading the text
        // are on it.
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        engine::Diagnostics diagnostics(engine::Diagnostics::Mode::Collect);
        state.ResumeTiming();

        engine::SceneLoader loader(*world, diagnostics, nullptr, nullptr);
        auto result = loader.LoadText(text, "bench.json");
        benchmark::DoNotOptimize(result.roots.data());

        state.PauseTiming();
        if (!result.complete) state.SkipWithError(diagnostics.problems().front().c_str());
        // One id per object is expected, 100 + 100 * 19 = 2000, and the counter shows whether the
        // scene kept that size.
        objects = result.ids.size();
        // The world is torn down while the clock is stopped, so destroying 2,000 objects does not
        // count as loading.
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadScene2000Objects)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// Reading the same scene's text alone: into the loader's tree, and into the general
// document that other content (the type catalogue, pack settings) is read into.
void BM_ReadScene2000ObjectsIntoATree(benchmark::State& state) {
    const std::string text = GenerateScene(100, 19);
    std::string error;
    for (auto _ : state) {
        // The tree dies at the end of each iteration, so freeing it is part of the measured time.
        auto tree = engine::JsonTree::Parse(text, error);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadScene2000ObjectsIntoATree)->Unit(benchmark::kMicrosecond);

void BM_ReadScene2000ObjectsIntoADocument(benchmark::State& state) {
    const std::string text = GenerateScene(100, 19);
    std::string error;
    for (auto _ : state) {
        auto document = engine::JsonParser::Parse(text, error);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadScene2000ObjectsIntoADocument)->Unit(benchmark::kMicrosecond);

void BM_Instantiate20ObjectTemplate(benchmark::State& state) {
    Prepare();
    engine::World world;
    engine::Diagnostics diagnostics(engine::Diagnostics::Mode::Collect);
    engine::SceneLoader loader(world, diagnostics, nullptr, nullptr);
    auto result = loader.LoadText(GenerateScene(1, 19), "template.json");  // 1 + 19 objects
    // With one group there is a single root; at() throws if the load produced none.
    engine::GameObject* original = result.roots.at(0).object.get();
    original->SetActive(false);
    for (auto _ : state) {
        engine::GameObject* copy = world.Instantiate(*original);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        // Each copy is removed, and a frame of zero length run, off the clock, so the world does
        // not fill up with clones as iterations go on.
        world.Destroy(copy);
        world.Frame(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate20ObjectTemplate)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
