// What the asset cache keeps across scene loads (small JSON assets, what a picture's or a
// clip's header said) is given again only while the files it came from are as they were.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <typeindex>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/AssetCache.h"
#include "engine/data/Diagnostics.h"
#include "engine/ui/Sprite.h"
#include "tests/data/DataTestTypes.h"

namespace {

namespace fs = std::filesystem;
using datatest::Png;
using datatest::Wav;

std::string Clip(float length) {
    return R"({"name": "Show", "length": )" + std::to_string(length) + "}";
}

std::string Controller(const std::string& state) {
    return R"({"layers": [{"name": "Base", "states": [{"name": ")" + state +
           R"(", "clip": "anim/show.json"}]}]})";
}

class KeptAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("sf_kept_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

public:
    void Write(const std::string& path, const std::string& bytes) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path, std::ios::binary) << bytes;
    }

    fs::path root_;
};

// Each case edits the pack between two loads of the same asset, with a scene load's release
// between them, and says whether the second load may give what the first did. (A file is
// known to have changed by its size, time or inode, so each edit changes the size: two writes
// within one tick of the file system's clock would otherwise look alike.)
TEST_F(KeptAssetsTest, AKeptAssetIsGivenAgainOnlyWhileItsFilesAreUnchanged) {
    struct Case {
        const char* label;
        std::function<void(KeptAssetsTest&)> edit;
        bool same;          // the very object the first load gave
        const char* state;  // what the second load reads
        float length;
        std::size_t problems = 0;  // reported by the second load
    };
    const Case cases[] = {
        {"nothing changed", [](KeptAssetsTest&) {}, true, "Idle", 0.5f},
        {"its own file changed",
         [](KeptAssetsTest& t) { t.Write("anim/popup.json", Controller("Resting")); }, false,
         "Resting", 0.5f},
        {"the clip it refers to changed",
         [](KeptAssetsTest& t) { t.Write("anim/show.json", Clip(0.25f) + "\n"); }, false, "Idle",
         0.25f},
        {"the clip it refers to is gone", [](KeptAssetsTest&) { /* set below */ }, false, "Idle",
         0.0f, 1},
    };
    // The second load spells the path as the first or otherwise: the cache finds what it
    // keeps by the spelling it is given first, and must check the files either way.
    const char* const spellings[] = {"anim/popup.json", "anim/./popup.json", "./anim//popup.json"};
    for (const Case& c : cases)
        for (const char* spelling : spellings) {
            SCOPED_TRACE(std::string(c.label) + ", then as " + spelling);
            Write("anim/show.json", Clip(0.5f));
            Write("anim/popup.json", Controller("Idle"));
            engine::AssetCache cache(root_.string());
            engine::Diagnostics diagnostics(engine::Diagnostics::Mode::Collect);
            std::string error;
            auto first =
                cache.Load<engine::AnimatorController>("anim/popup.json", diagnostics, error);
            ASSERT_TRUE(first) << error;
            const void* address = first.get();
            std::weak_ptr<const engine::AnimatorController> watch = first;
            first.reset();
            cache.ReleaseUnused();
            c.edit(*this);
            if (c.problems) fs::remove(root_ / "anim/show.json");

            engine::Diagnostics again(engine::Diagnostics::Mode::Collect);
            auto second = cache.Load<engine::AnimatorController>(spelling, again, error);
            ASSERT_TRUE(second) << error;
            EXPECT_EQ(second.get() == address && !watch.expired(), c.same);
            ASSERT_EQ(second->layers.size(), 1u);
            ASSERT_EQ(second->layers[0].states.size(), 1u);
            EXPECT_EQ(second->layers[0].states[0].name, c.state);
            const auto& clip = second->layers[0].states[0].clip;
            EXPECT_EQ(clip ? clip->length : 0.0f, c.length);
            EXPECT_EQ(again.count(), c.problems);
        }
}

// An asset whose load reported a problem is not kept: every scene that loads it reports the
// problem again.
TEST_F(KeptAssetsTest, AnAssetWithProblemsIsReadAndReportedEachTime) {
    Write("anim/popup.json", Controller("Idle"));  // its clip is missing
    engine::AssetCache cache(root_.string());
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        engine::Diagnostics diagnostics(engine::Diagnostics::Mode::Collect);
        std::string error;
        EXPECT_TRUE(cache.Load<engine::AnimatorController>("anim/popup.json", diagnostics, error));
        EXPECT_EQ(diagnostics.count(), 1u);
        cache.ReleaseUnused();
    }
}

// A picture released by one scene load and wanted by the next is not read again while its
// file is unchanged; a changed file is read and checked again.
TEST_F(KeptAssetsTest, APictureIsReadAgainWhenItsFileChanged) {
    engine::AssetCache cache(root_.string());
    auto load = [&cache]() -> std::string {
        cache.ReleaseUnused();
        engine::Diagnostics diagnostics;
        std::string error;
        auto sprite = cache.Load<engine::Sprite>("sprites/cow.png", diagnostics, error);
        if (!sprite) return error;
        return std::to_string(sprite->width) + " x " + std::to_string(sprite->height);
    };
    Write("sprites/cow.png", Png(4, 3));
    EXPECT_EQ(load(), "4 x 3");
    EXPECT_EQ(load(), "4 x 3");
    Write("sprites/cow.png", Png(40, 300));
    EXPECT_EQ(load(), "40 x 300");
    Write("sprites/cow.png", Png(40, 30).substr(0, 40));
    EXPECT_EQ(load(), "unreadable asset 'sprites/cow.png': bad PNG: cut off at byte 40");
}

// What a picture's or a clip's header said is given again without opening the file only while
// its path leads to the very file that passed the content checks. Each case puts something
// else at the path of a file loaded once (with the same bytes and time where it can), for a
// picture and a clip.
TEST_F(KeptAssetsTest, AFileLoadedBeforeIsCheckedAgainWhenItsPathLeadsElsewhere) {
    struct Edit {
        const char* name;
        std::function<void(const fs::path& file, const fs::path& outside)> apply;
        const char* error;  // part of the second load's error, or "" when it loads
    };
    auto copyTo = [](const fs::path& file, const fs::path& copy) {
        fs::create_directories(copy.parent_path());
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
        fs::last_write_time(copy, fs::last_write_time(file));
    };
    const Edit edits[] = {
        {"nothing", [](const fs::path&, const fs::path&) {}, ""},
        {"a link out of the folder to a copy",
         [&](const fs::path& file, const fs::path& outside) {
             const fs::path copy = outside / file.filename();
             copyTo(file, copy);
             fs::remove(file);
             fs::create_symlink(copy, file);
         },
         "a link that leads out of the content folder"},
        {"a FIFO",
         [](const fs::path& file, const fs::path&) {
             fs::remove(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         },
         "not a regular file"},
        {"a link to a copy inside the folder",
         [&](const fs::path& file, const fs::path&) {
             const fs::path copy = file.parent_path() / ("copy_" + file.filename().string());
             copyTo(file, copy);
             fs::remove(file);
             fs::create_symlink(copy.filename(), file);
         },
         ""},
    };
    struct Kind {
        const char* path;
        std::function<std::string()> bytes;
        std::type_index type;
    };
    const Kind kinds[] = {{"sprites/cow.png", [] { return Png(4, 3); }, typeid(engine::Sprite)},
                          {"audio/sfx/moo.wav", [] { return Wav(80); }, typeid(engine::AudioClip)}};
    for (const Kind& kind : kinds) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(kind.path) + ", " + edit.name);
            fs::remove_all(root_);
            const fs::path outside = root_ / "outside";
            root_ /= "pack";
            Write(kind.path, kind.bytes());
            engine::AssetCache cache(root_.string());
            auto load = [&]() -> std::string {
                cache.ReleaseUnused();
                engine::Diagnostics diagnostics;
                std::string error;
                return cache.Load(kind.type, kind.path, diagnostics, error) ? "" : error;
            };
            EXPECT_EQ(load(), "");
            edit.apply(root_ / kind.path, outside);
            const std::string error = load();
            root_ = root_.parent_path();
            if (*edit.error == '\0')
                EXPECT_EQ(error, "");
            else
                EXPECT_NE(error.find(edit.error), std::string::npos) << error;
        }
    }
}

}  // namespace
