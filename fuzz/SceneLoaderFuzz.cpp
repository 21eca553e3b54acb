// Feeds arbitrary bytes to the scene loader as a scene file, in a world that knows the test
// component types and the fixture content pack (so asset and template references reach real
// files). Whatever the bytes, loading must report problems, never crash, leak or hit
// undefined behaviour; what loads is then woken, cloned and clicked.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/BoundEvent.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/ContentService.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/SceneLoader.h"
#include "tests/data/DataTestTypes.h"

namespace {

void Setup() {
    engine::Log::SetSink([](const engine::LogEntry&) {});
    datatest::RegisterTestTypes();
}

void Exercise(engine::World& world, const engine::SceneLoader::Result& result) {
    std::vector<engine::Ref<engine::GameObject>> roots;
    for (const auto& root : result.roots) roots.push_back(root.object);
    for (const auto& root : roots) {
        engine::GameObject* original = root.get();
        if (!original) continue;
        engine::GameObject* copy = world.Instantiate(*original);
        for (auto* probe : copy->GetComponentsInChildren<datatest::Probe>(true))
            probe->onClick.Invoke(0.5f);
    }
    world.Frame(1.0 / 60.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (Setup(), true);
    (void)ready;
    // One pack for every input: its assets are read and decoded once, so each input costs
    // what the loader does with it. The world is fresh, so nothing of one input's objects
    // carries over; assets are immutable, so a crash still reproduces alone.
    static const std::shared_ptr<engine::ContentPack> pack =
        engine::ContentPack::Open(datatest::FixturePack());

    engine::World world;
    engine::Diagnostics diagnostics(engine::Diagnostics::Mode::Collect);
    engine::ContentService& content = pack->ServiceFor(world);
    engine::SceneLoader loader(world, diagnostics, &pack->assets(), &content);
    auto result =
        loader.LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    Exercise(world, result);
    return 0;
}
