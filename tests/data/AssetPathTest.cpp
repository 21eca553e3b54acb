// The cache answers where an asset it holds came from (the trace names clips by it), and
// forgets an asset it lets go, whose address a later one may take.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/ContentPack.h"
#include "engine/data/Diagnostics.h"
#include "engine/ui/Sprite.h"
#include "tests/data/DataTestTypes.h"

namespace {

TEST(AssetPathTest, TheCacheNamesWhatItHoldsAndForgetsWhatItReleases) {
    datatest::RegisterTestTypes();
    auto pack = engine::ContentPack::Open(datatest::FixturePack());
    engine::AssetCache& cache = pack->assets();
    engine::Diagnostics diagnostics{engine::Diagnostics::Mode::Collect};
    std::string error;
    auto sprite = cache.Load<engine::Sprite>("sprites/./dot.png", diagnostics, error);
    ASSERT_TRUE(sprite) << error;
    const void* address = sprite.get();
    EXPECT_EQ(cache.PathOf(address), "sprites/dot.png") << "the path as the cache keys it";
    EXPECT_EQ(cache.PathOf(&cache), "");

    cache.ReleaseUnused();
    EXPECT_EQ(cache.PathOf(address), "sprites/dot.png") << "still held by the test";
    sprite.reset();
    cache.ReleaseUnused();
    EXPECT_EQ(cache.PathOf(address), "");
}

}  // namespace
