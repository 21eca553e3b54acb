// What a content pack may hold: regular files inside its folder, within a size per kind,
// pictures within their dimensions, bounded names and object counts, a scene to start with.
// Each problem is named by validation with its file, object and field.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/ContentPack.h"
#include "engine/data/ContentPath.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/PngReader.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/ValidateContent.h"
#include "tests/data/DataTestTypes.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using datatest::Png;

// A pack in a fresh folder with one scene whose Probe refers to a clip, a sprite and a
// template by the paths given.
class Pack {
public:
    Pack() {
        datatest::RegisterTestTypes();
        std::string pattern = (fs::temp_directory_path() / "sf-limits-XXXXXX").native();
        if (mkdtemp(pattern.data())) root_ = pattern;
        Write("build.json", R"({"scenes": ["scenes/Main.json"]})");
    }
    ~Pack() { fs::remove_all(root_); }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path, std::ios::binary) << text;
    }
    void Scene(const std::string& fields) {
        Write("scenes/Main.json", R"({"name": "Main", "objects": [{"name": "A", "components": [
            {"type": "Probe", "fields": )" + fields + "}]}]}");
    }
    const fs::path& root() const { return root_; }
    fs::path operator/(const std::string& path) const { return root_ / path; }

    // Problems and summary of validating the pack.
    std::string Validate(int expectedCode = 1) const {
        std::ostringstream out;
        EXPECT_EQ(engine::ValidateContent(root_, out), expectedCode) << out.str();
        return out.str();
    }

private:
    fs::path root_;
};

// Each asset is something that is no content file: validation must say so (and come back).
TEST(ContentLimits, AnAssetIsARegularFileInsideTheContentFolder) {
    const fs::path outside = fs::temp_directory_path() / ("sf-outside-" + std::to_string(getpid()));
    std::ofstream(outside) << R"({"objects": [{"name": "Foreign"}]})";
    struct Case {
        const char* name;
        const char* field;
        const char* path;
        void (*make)(const fs::path& file, const fs::path& outside);
        const char* problem;
    };
    const Case cases[] = {
        {"a FIFO as a clip", "clip", "audio/pipe.wav",
         [](const fs::path& file, const fs::path&) { mkfifo(file.c_str(), 0644); },
         "is a FIFO, not a regular file"},
        {"a FIFO as a sprite", "sprite", "sprites/pipe.png",
         [](const fs::path& file, const fs::path&) { mkfifo(file.c_str(), 0644); },
         "is a FIFO, not a regular file"},
        {"a clip linked to /dev/zero", "clip", "audio/zero.wav",
         [](const fs::path& file, const fs::path&) { fs::create_symlink("/dev/zero", file); },
         "a link that leads out of the content folder (to '/dev/zero')"},
        {"a template linked out of the folder", "other", "templates/Out.json",
         [](const fs::path& file, const fs::path& out) { fs::create_symlink(out, file); },
         "a link that leads out of the content folder"},
        {"a folder as a sprite", "sprite", "sprites/folder.png",
         [](const fs::path& file, const fs::path&) { fs::create_directory(file); },
         "is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pack pack;
        fs::create_directories((pack / c.path).parent_path());
        c.make(pack / c.path, outside);
        pack.Scene(std::string(R"({")") + c.field + R"(": ")" + c.path + R"("})");
        const std::string out = pack.Validate();
        EXPECT_NE(out.find(std::string("scenes/Main.json: A: Probe.") + c.field + ": unreadable "),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find(c.problem), std::string::npos) << out;
    }
    fs::remove(outside);
}

TEST(ContentLimits, ALinkThatStaysInsideThePackIsFollowed) {
    Pack pack;
    pack.Write("templates/Real.json", R"({"objects": [{"name": "Real"}]})");
    fs::create_symlink("Real.json", pack / "templates/Alias.json");
    pack.Scene(R"({"other": "templates/Alias.json"})");
    EXPECT_EQ(pack.Validate(0),
              "checked 1 scene, 2 template files and 0 assets: no problems\n");
}

// The folder a pack is read from is worked out once and kept: whatever happens to the name
// between two reads, the second read finds the file the name leads to now.
TEST(ContentLimits, TheContentFolderIsFollowedWhereverItsNameLeadsNow) {
    const fs::path base = fs::temp_directory_path() / ("sf-folder-" + std::to_string(getpid()));
    struct Case {
        const char* name;
        // Makes the second pack (whose file says "second") the one `base / "pack"` names.
        void (*change)(const fs::path& base);
    };
    const Case cases[] = {
        {"the folder swapped for another",
         [](const fs::path& b) {
             fs::rename(b / "pack", b / "old");
             fs::rename(b / "second", b / "pack");
         }},
        {"a link to the folder pointed elsewhere",
         [](const fs::path& b) {
             fs::rename(b / "pack", b / "first");
             fs::create_directory_symlink("first", b / "pack");
             std::string error;
             ASSERT_TRUE(engine::ReadContentFile((b / "pack").string(), "a.json", error)) << error;
             fs::remove(b / "pack");
             fs::create_directory_symlink("second", b / "pack");
         }},
        {"the folder moved, its old name a link to it, the new place holding the second",
         [](const fs::path& b) {
             fs::rename(b / "pack", b / "moved");
             fs::create_directory_symlink("moved", b / "pack");
             std::ofstream(b / "moved/a.json") << "second";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(base);
        fs::create_directories(base / "pack");
        fs::create_directories(base / "second");
        std::ofstream(base / "pack/a.json") << "first";
        std::ofstream(base / "second/a.json") << "second";
        const std::string root = (base / "pack").string();
        // The file as a look-up by its full name sees it, as the asset cache hands it on.
        auto seen = [&] {
            struct stat info {};
            EXPECT_EQ(::stat((base / "pack/a.json").c_str(), &info), 0);
            return engine::ContentFileStamp{0, 0, static_cast<std::int64_t>(info.st_ino),
                                            static_cast<std::int64_t>(info.st_dev)};
        };
        std::string error;
        EXPECT_EQ(engine::ReadContentFile(root, "a.json", error).value_or(error), "first");
        const auto before = seen();
        EXPECT_EQ(engine::ReadContentFile(root, "a.json", error, engine::ContentLimits::kJsonBytes,
                                          &before).value_or(error), "first");
        c.change(base);
        // Told of the file the name leads to now, the reader must not take the one the folder
        // it kept from before holds.
        const auto after = seen();
        EXPECT_EQ(engine::ReadContentFile(root, "a.json", error, engine::ContentLimits::kJsonBytes,
                                          &after).value_or(error), "second");
        EXPECT_EQ(engine::ReadContentFile(root, "a.json", error).value_or(error), "second");
    }
    fs::remove_all(base);
}

TEST(ContentLimits, FilesPicturesAndClipsBeyondTheirLimitsAreRefusedUnread) {
    struct Case {
        const char* name;
        const char* field;
        const char* path;
        std::string bytes;     // written as the file, unless
        std::uintmax_t size;   // a sparse file of this size
        const char* problem;
    };
    const Case cases[] = {
        {"a picture too wide", "sprite", "sprites/wide.png", Png(16384, 16384), 0,
         "PNG of 16384 x 16384 pixels is larger than 8192 on a side"},
        {"a picture too large decoded", "sprite", "sprites/big.png", Png(8192, 8192), 0,
         "PNG of 8192 x 8192 pixels would take 256 MB decoded, more than the 64 MB allowed"},
        {"a picture file too large", "sprite", "sprites/huge.png", "", (16u << 20) + 1,
         "the file is 16777217 bytes, more than the 16 MB allowed for it"},
        {"a clip file too large", "clip", "audio/huge.wav", "", (32u << 20) + 1,
         "the file is 33554433 bytes, more than the 32 MB allowed for it"},
        {"a template file too large", "other", "templates/Huge.json", "", (8u << 20) + 1,
         "the file is 8388609 bytes, more than the 8 MB allowed for it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pack pack;
        if (c.size) {
            fs::create_directories((pack / c.path).parent_path());
            std::ofstream(pack / c.path).close();
            fs::resize_file(pack / c.path, c.size);
        } else {
            pack.Write(c.path, c.bytes);
        }
        pack.Scene(std::string(R"({")") + c.field + R"(": ")" + c.path + R"("})");
        const std::string out = pack.Validate();
        EXPECT_NE(out.find(std::string("scenes/Main.json: A: Probe.") + c.field + ": unreadable "),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find(c.problem), std::string::npos) << out;
    }
}

TEST(ContentLimits, AnEmptyCatalogueIsAnError) {
    Pack pack;
    pack.Write("build.json", R"({"scenes": []})");
    EXPECT_EQ(pack.Validate(),
              "build.json: scenes: the list is empty: there is no scene to start the game with\n"
              "checked 0 scenes, 0 template files and 0 assets: 1 problem\n");
    engine::Diagnostics diagnostics(engine::Diagnostics::Mode::Collect);
    EXPECT_FALSE(engine::ContentPack::Open(pack.root())->ReadBuild(diagnostics));
}

class SceneLimits : public ::testing::Test {
protected:
    void SetUp() override { datatest::RegisterTestTypes(); }
    engine::SceneLoader::Result Load(const std::string& text) {
        engine::SceneLoader loader(tw.world(), diagnostics, nullptr, nullptr);
        return loader.LoadText(text, "inline.json");
    }
    testing_support::TestWorld tw;
    engine::Diagnostics diagnostics{engine::Diagnostics::Mode::Collect};
};

// Every object keeps the path of its ancestors' names: a long name under many children would
// be copied into each of them.
TEST_F(SceneLimits, ALongNameIsReportedAndCutShort) {
    const std::string name(100000, 'n');
    std::string children;
    for (int i = 0; i < 50; ++i) children += std::string(i ? "," : "") + R"({"name": "c"})";
    auto result = Load(R"({"objects": [{"name": ")" + name + R"(", "children": [)" + children +
                       "]}]}");
    ASSERT_EQ(diagnostics.problems().size(), 1u);
    EXPECT_EQ(diagnostics.problems()[0],
              "inline.json: objects[0]: name: a name of 100000 bytes ('" + std::string(32, 'n') +
                  "...') is longer than the 128 allowed; it is cut short");
    ASSERT_EQ(result.roots.size(), 1u);
    const engine::GameObject* root = result.roots[0].object.get();
    EXPECT_EQ(root->name(), std::string(128, 'n'));
    EXPECT_EQ(root->transform()->childCount(), 50);
}

TEST_F(SceneLimits, AFileOfTooManyObjectsStopsAtTheLimit) {
    std::string objects;
    for (std::size_t i = 0; i <= engine::SceneLoader::kMaxObjects; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "o"})";
    auto result = Load(R"({"objects": [)" + objects + "]}");
    EXPECT_EQ(result.roots.size(), engine::SceneLoader::kMaxObjects);
    EXPECT_EQ(diagnostics.problems(),
              std::vector<std::string>{"inline.json: objects[10000]: more than 10000 objects in "
                                       "one file; the rest are not loaded"});
}

// A number the game adds to is held to its range: the value is refused, the default kept.
TEST_F(SceneLimits, AnIntegerOutsideItsRangeIsRefused) {
    auto result = Load(R"({"objects": [{"name": "A", "components": [
        {"type": "Probe", "fields": {"rank": 2147483647, "count": 2147483647}}]}]})");
    EXPECT_EQ(diagnostics.problems(),
              std::vector<std::string>{
                  "inline.json: A: Probe.rank: 2147483647 is out of range (1 to 99)"});
    ASSERT_EQ(result.roots.size(), 1u);
    const auto* probe = result.roots[0].object->GetComponent<datatest::Probe>();
    EXPECT_EQ(probe->rank, 0);
    EXPECT_EQ(probe->count, 2147483647) << "a field without a range takes any int";
}

}  // namespace
