// Sound variants in subfolders (a language each): only the current one is opened at load.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/data/AssetCache.h"
#include "engine/data/Diagnostics.h"
#include "tests/data/DataTestTypes.h"

namespace {

namespace fs = std::filesystem;
using datatest::Wav;
using engine::AudioClip;

class ClipVariantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("sf_variants_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        Write("audio/voice/en/hi.wav", Wav(800));
        Write("audio/voice/de/hi.wav", Wav(1600));
        Write("audio/voice/de/broken.wav", "RIFF and nothing a decoder could read");
        Write("audio/voice/note.wav", Wav(400));  // the folder's own: shared by all
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& path, const std::string& bytes) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path, std::ios::binary) << bytes;
    }
    std::string Path(const std::string& path) const { return (root_ / path).string(); }

    fs::path root_;
};

TEST_F(ClipVariantsTest, OnlyTheCurrentVariantIsOpenedUntilAnotherBecomesCurrent) {
    engine::AssetCache cache(root_.string());
    cache.SetClipVariants("audio/voice", "en");
    auto en = cache.Load<AudioClip>("audio/voice/en/hi.wav");
    auto de = cache.Load<AudioClip>("audio/voice/de/hi.wav");
    auto note = cache.Load<AudioClip>("audio/voice/note.wav");
    engine::LogCapture log;
    // Not even read: a broken file in another language loads without a word.
    auto broken = cache.Load<AudioClip>("audio/voice/de/broken.wav");
    ASSERT_TRUE(en && de && note && broken);
    EXPECT_TRUE(en->isOpened());
    EXPECT_TRUE(note->isOpened());
    EXPECT_FALSE(de->isOpened());
    EXPECT_FALSE(broken->isOpened());
    EXPECT_EQ(de->name(), "hi");
    EXPECT_TRUE(log.Entries().empty());

    cache.SetClipVariants("audio/voice", "de");
    EXPECT_TRUE(de->isOpened());
    EXPECT_EQ(de->frameCount(), 1600);
    EXPECT_EQ(de->length(), 0.2f);
    EXPECT_FALSE(de->isDecoded());  // opened, not decoded
    EXPECT_EQ(de->samples(), std::vector<float>(1600, 0.0f));
    // The broken one says so when its language comes, and is silent, of no length.
    EXPECT_TRUE(broken->isOpened());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text.rfind("Audio clip " + Path("audio/voice/de/broken.wav") +
                                              " plays silent: ",
                                          0),
              0u)
        << log.Entries()[0].text;
    EXPECT_EQ(broken->frameCount(), 0);
    EXPECT_TRUE(broken->samples().empty());
    EXPECT_EQ(en->frameCount(), 800);
    EXPECT_EQ(log.Entries().size(), 1u);  // said once

    // Clips loaded after the change follow it: English now waits.
    cache.Clear();
    EXPECT_FALSE(cache.Load<AudioClip>("audio/voice/en/hi.wav")->isOpened());
    EXPECT_TRUE(cache.Load<AudioClip>("audio/voice/de/hi.wav")->isOpened());
}

// A file of another language is checked as content when its language comes, as it would have
// been at load: a link out of the content folder plays silent and says so.
TEST_F(ClipVariantsTest, AVariantIsCheckedAsContentWhenItOpens) {
    const fs::path outside = root_.parent_path() / (root_.filename().string() + "_outside.wav");
    std::ofstream(outside, std::ios::binary) << Wav(800);
    fs::create_symlink(outside, root_ / "audio/voice/de/out.wav");
    engine::AssetCache cache(root_.string());
    cache.SetClipVariants("audio/voice", "en");
    engine::LogCapture log;
    auto out = cache.Load<AudioClip>("audio/voice/de/out.wav");
    auto hi = cache.Load<AudioClip>("audio/voice/de/hi.wav");
    ASSERT_TRUE(out && hi);
    EXPECT_TRUE(log.Entries().empty());
    cache.SetClipVariants("audio/voice", "de");
    fs::remove(outside);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].text.find("a link that leads out of the content folder"),
              std::string::npos)
        << log.Entries()[0].text;
    EXPECT_EQ(out->frameCount(), 0);
    EXPECT_EQ(hi->frameCount(), 1600);
}

TEST_F(ClipVariantsTest, AClipAskedAboutBeforeItsVariantIsCurrentOpensThen) {
    engine::AssetCache cache(root_.string());
    cache.SetClipVariants("audio/voice/", "en/");
    auto de = cache.Load<AudioClip>("audio/voice/de/hi.wav");
    ASSERT_TRUE(de);
    EXPECT_FALSE(de->isOpened());
    EXPECT_EQ(de->lengthSeconds(), 0.2);
    EXPECT_EQ(de->sampleRate(), 8000);
    EXPECT_EQ(de->channels(), 1);
    EXPECT_TRUE(de->isOpened());
}

// A clip released by a scene load and wanted again by the next keeps what opening it found
// while its file stays as it was; a file that changed is opened and checked again.
TEST_F(ClipVariantsTest, AClipLoadedAgainIsCheckedAgainWhenItsFileChanged) {
    engine::AssetCache cache(root_.string());
    auto load = [&cache]() -> std::string {
        cache.ReleaseUnused();
        engine::Diagnostics diagnostics;
        std::string error;
        auto clip = cache.Load<AudioClip>("audio/sfx/beep.wav", diagnostics, error);
        if (!clip) return error;
        const std::string got =
            std::to_string(clip->frameCount()) + " frames, " +
            std::to_string(clip->samples().size()) + " samples";
        return got;
    };
    Write("audio/sfx/beep.wav", Wav(800));
    EXPECT_EQ(load(), "800 frames, 800 samples");
    EXPECT_EQ(load(), "800 frames, 800 samples");
    Write("audio/sfx/beep.wav", Wav(1200));
    EXPECT_EQ(load(), "1200 frames, 1200 samples");
    Write("audio/sfx/beep.wav", "RIFF, and then nothing");
    EXPECT_EQ(load().rfind("unreadable asset 'audio/sfx/beep.wav'", 0), 0u);
}

// What is not deferred reports a broken file where it loads, as before: a thorough cache
// (validation), a cache without variants, and a file outside the variant folder.
TEST_F(ClipVariantsTest, BrokenFilesAreStillReportedAtLoadWhereNothingDefersThem) {
    Write("audio/sfx/broken.wav", "RIFF");
    struct Case {
        const char* what;
        bool thorough;
        const char* current;
        const char* path;
    };
    for (const Case& c : {Case{"thorough", true, "en", "audio/voice/de/broken.wav"},
                          Case{"no variants", false, "", "audio/voice/de/broken.wav"},
                          Case{"current", false, "de", "audio/voice/de/broken.wav"},
                          Case{"outside", false, "en", "audio/sfx/broken.wav"}}) {
        SCOPED_TRACE(c.what);
        engine::AssetCache cache(root_.string());
        cache.SetThorough(c.thorough);
        if (*c.current) cache.SetClipVariants("audio/voice", c.current);
        engine::Diagnostics diagnostics;
        std::string error;
        EXPECT_FALSE(cache.Load<AudioClip>(c.path, diagnostics, error));
        EXPECT_EQ(error.rfind(std::string("unreadable asset '") + c.path + "'", 0), 0u) << error;
    }
}

}  // namespace
