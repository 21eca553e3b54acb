// A scene load is one batch of the asset cache: it looks at each file once, so the whole
// scene sees one state of the pack, and the next load sees every way a file or the content
// folder changed in between.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/data/AssetCache.h"
#include "engine/data/Diagnostics.h"
#include "tests/data/DataTestTypes.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string Controller(const std::string& state) {
    return R"({"layers": [{"name": "Base", "states": [{"name": ")" + state + R"("}]}]})";
}

struct Change {
    const char* label;
    // Makes `pack` (the content folder's name, under `base`) hold a controller whose state is
    // "Second" instead of "First", or nothing for "nothing changed".
    std::function<void(const fs::path& base)> make;
    bool changes = true;
};

const Change kChanges[] = {
    {"nothing changed", [](const fs::path&) {}, false},
    {"the file written again in place",
     [](const fs::path& b) { Write(b / "pack/anim/popup.json", Controller("Second")); }},
    {"the file replaced by another under its name",
     [](const fs::path& b) {
         Write(b / "pack/anim/new.json", Controller("Second"));
         fs::rename(b / "pack/anim/new.json", b / "pack/anim/popup.json");
     }},
    {"its folder replaced by another",
     [](const fs::path& b) {
         Write(b / "pack/other/popup.json", Controller("Second"));
         fs::rename(b / "pack/anim", b / "pack/old");
         fs::rename(b / "pack/other", b / "pack/anim");
     }},
    {"a new folder put in its place",
     [](const fs::path& b) {
         fs::create_directories(b / "pack/late/deeper");
         Write(b / "pack/late/deeper/popup.json", Controller("Second"));
         fs::rename(b / "pack/anim", b / "pack/old");
         fs::rename(b / "pack/late/deeper", b / "pack/anim");
     }},
    {"the content folder swapped for another",
     [](const fs::path& b) {
         Write(b / "second/anim/popup.json", Controller("Second"));
         fs::rename(b / "pack", b / "first");
         fs::rename(b / "second", b / "pack");
     }},
};

// What the second of two loads reads, with the change between them; `same` tells whether it
// is the very object the first gave.
std::string ReadTwice(const fs::path& base, const std::string& root, const Change& change,
                      bool& same) {
    engine::AssetCache cache(root);
    engine::Diagnostics diagnostics(engine::Diagnostics::Mode::Collect);
    std::string error;
    const void* first = nullptr;
    {
        engine::AssetCache::Batch load(cache);
        auto asset = cache.Load<engine::AnimatorController>("anim/popup.json", diagnostics, error);
        EXPECT_TRUE(asset) << error;
        first = asset.get();
        cache.ReleaseUnused();
    }
    change.make(base);
    engine::AssetCache::Batch load(cache);
    auto asset = cache.Load<engine::AnimatorController>("anim/popup.json", diagnostics, error);
    if (!asset || asset->layers.empty() || asset->layers[0].states.empty()) return error;
    same = asset.get() == first;
    return asset->layers[0].states[0].name;
}

class AssetBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        datatest::RegisterTestTypes();
        base_ = fs::temp_directory_path() / ("sf_batch_" + std::to_string(::getpid()));
    }
    void TearDown() override { fs::remove_all(base_); }
    void MakePack() {
        fs::remove_all(base_);
        Write(base_ / "pack/anim/popup.json", Controller("First"));
    }
    fs::path base_;
};

TEST_F(AssetBatchTest, EveryChangeOfAKeptAssetsFileIsSeenAtTheNextLoad) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.label);
        MakePack();
        bool same = false;
        EXPECT_EQ(ReadTwice(base_, (base_ / "pack").string(), change, same),
                  change.changes ? "Second" : "First");
        EXPECT_EQ(same, !change.changes);
    }
}

// The folder reached through a link, and the link pointed at another folder.
TEST_F(AssetBatchTest, AContentFolderReachedThroughALinkIsFollowedWhenTheLinkMoves) {
    MakePack();
    Write(base_ / "second/anim/popup.json", Controller("Second"));
    fs::create_directory_symlink("pack", base_ / "link");
    const Change repoint{"the link pointed elsewhere", [](const fs::path& b) {
                             fs::remove(b / "link");
                             fs::create_directory_symlink("second", b / "link");
                         }};
    bool same = true;
    EXPECT_EQ(ReadTwice(base_, (base_ / "link").string(), repoint, same), "Second");
    EXPECT_FALSE(same);
}

// Within one batch the pack is taken as the batch first saw it.
TEST_F(AssetBatchTest, ABatchSeesOneStateOfEachFile) {
    MakePack();
    engine::AssetCache cache((base_ / "pack").string());
    engine::Diagnostics diagnostics(engine::Diagnostics::Mode::Collect);
    std::string error;
    auto read = [&] {
        auto asset = cache.Load<engine::AnimatorController>("anim/popup.json", diagnostics, error);
        return asset && !asset->layers.empty() && !asset->layers[0].states.empty()
                   ? asset->layers[0].states[0].name
                   : error;
    };
    {
        engine::AssetCache::Batch load(cache);
        EXPECT_EQ(read(), "First");
        Write(base_ / "pack/anim/popup.json", Controller("Second"));
        EXPECT_EQ(read(), "First");
    }
    EXPECT_EQ(read(), "Second");
}

}  // namespace
