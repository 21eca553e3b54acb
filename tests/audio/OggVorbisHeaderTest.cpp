#include "engine/audio/OggVorbisHeader.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

const fs::path kSource(SF_SOURCE_DIR);

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What vorbisfile makes of the same bytes: the reference the stream reader must agree with.
struct Reference {
    long rate = 0;
    int channels = 0;
    std::int64_t frames = 0;
};

std::optional<Reference> VorbisfileSays(const Bytes& bytes, const fs::path& scratch) {
    {
        std::ofstream out(scratch, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    OggVorbis_File vf;
    if (ov_fopen(scratch.c_str(), &vf) != 0) return std::nullopt;
    const vorbis_info* info = ov_info(&vf, 0);
    Reference r{info->rate, info->channels, ov_pcm_total(&vf, -1)};
    ov_clear(&vf);
    return r;
}

std::vector<std::size_t> PageStarts(const Bytes& bytes) {
    std::vector<std::size_t> pages;
    for (std::size_t pos = 0; pos + 27 <= bytes.size();) {
        pages.push_back(pos);
        std::size_t size = 27 + bytes[pos + 26];
        for (std::size_t i = 0; i < bytes[pos + 26]; ++i) size += bytes[pos + 27 + i];
        pos += size;
    }
    return pages;
}

std::size_t PageEnd(const Bytes& bytes, std::size_t page) {
    std::size_t size = 27 + bytes[page + 26];
    for (std::size_t i = 0; i < bytes[page + 26]; ++i) size += bytes[page + 27 + i];
    return page + size;
}

// Recomputes a page's checksum after its bytes were changed.
void Reseal(Bytes& bytes, std::size_t page) {
    for (int i = 0; i < 4; ++i) bytes[page + 22 + i] = 0;
    std::uint32_t crc = 0;
    for (std::size_t i = page; i < PageEnd(bytes, page); ++i) {
        crc ^= std::uint32_t{bytes[i]} << 24;
        for (int k = 0; k < 8; ++k) crc = (crc << 1) ^ ((crc & 0x80000000u) ? 0x04c11db7u : 0);
    }
    for (int i = 0; i < 4; ++i) bytes[page + 22 + i] = static_cast<unsigned char>(crc >> (8 * i));
}

std::int64_t GranuleAt(const Bytes& bytes, std::size_t page) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | bytes[page + 6 + i];
    return static_cast<std::int64_t>(value);
}

void SetGranule(Bytes& bytes, std::size_t page, std::int64_t granule) {
    for (int i = 0; i < 8; ++i)
        bytes[page + 6 + i] =
            static_cast<unsigned char>(static_cast<std::uint64_t>(granule) >> (8 * i));
    Reseal(bytes, page);
}

class OggVorbisHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = fs::temp_directory_path() /
                   ("sf_ogg_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ogg");
    }
    void TearDown() override { fs::remove(scratch_); }
    fs::path scratch_;
};

// Every clip the game ships is read from its stream, and what that gives is what vorbisfile
// gives.
TEST_F(OggVorbisHeaderTest, EveryShippedClipAgreesWithVorbisfile) {
    int clips = 0;
    for (const fs::path& folder : {kSource / "content", kSource / "tests/audio/fixtures"}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".ogg") continue;
            SCOPED_TRACE(entry.path().string());
            const Bytes bytes = ReadBytes(entry.path());
            const auto header = engine::ReadOggVorbisHeader(bytes.data(), bytes.size());
            const auto reference = VorbisfileSays(bytes, scratch_);
            ASSERT_TRUE(header && reference);
            EXPECT_EQ(header->sampleRate, reference->rate);
            EXPECT_EQ(header->channels, reference->channels);
            EXPECT_EQ(header->frames, reference->frames);
            ++clips;
        }
    }
    EXPECT_GT(clips, 100);
}

// Edited streams: where the reader gives a header it is vorbisfile's; where it declines, the
// file is left to vorbisfile. The menu music has several audio pages, so the first audio
// page's position tells how many samples were cut from the front.
TEST_F(OggVorbisHeaderTest, EditedStreamsAgreeWithVorbisfileOrAreLeftToIt) {
    const Bytes menu = ReadBytes(kSource / "content/audio/music/menu.ogg");
    const std::vector<std::size_t> pages = PageStarts(menu);
    ASSERT_GE(pages.size(), 5u);
    struct Case {
        const char* label;
        void (*edit)(Bytes&, const std::vector<std::size_t>&);
        bool declined;
    };
    const Case cases[] = {
        {"as shipped", [](Bytes&, const std::vector<std::size_t>&) {}, false},
        {"samples cut from the front",
         [](Bytes& b, const std::vector<std::size_t>& p) {
             SetGranule(b, p[2], GranuleAt(b, p[2]) + 1000);
         },
         false},
        {"a first position below what its packets add up to",
         [](Bytes& b, const std::vector<std::size_t>& p) { SetGranule(b, p[2], 64); }, false},
        {"samples cut from the end",
         [](Bytes& b, const std::vector<std::size_t>& p) {
             SetGranule(b, p.back(), GranuleAt(b, p.back()) - 777);
         },
         false},
        {"no position on the last page",
         [](Bytes& b, const std::vector<std::size_t>& p) { SetGranule(b, p.back(), -1); }, false},
        {"a damaged last page",
         [](Bytes& b, const std::vector<std::size_t>& p) { b[p.back() + 40] ^= 0x10; }, true},
        {"a damaged first audio page",
         [](Bytes& b, const std::vector<std::size_t>& p) { b[p[2] + 200] ^= 0x10; }, true},
        {"a damaged setup page",
         [](Bytes& b, const std::vector<std::size_t>& p) { b[p[1] + 300] ^= 0x10; }, true},
        {"pages out of order",
         [](Bytes& b, const std::vector<std::size_t>& p) {
             b[p[3] + 18] = 9;
             Reseal(b, p[3]);
         },
         true},
        {"a second stream's page inside",
         [](Bytes& b, const std::vector<std::size_t>& p) {
             b[p[3] + 14] ^= 1;
             Reseal(b, p[3]);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes bytes = menu;
        c.edit(bytes, pages);
        const auto header = engine::ReadOggVorbisHeader(bytes.data(), bytes.size());
        EXPECT_EQ(!header, c.declined);
        if (!header) continue;
        const auto reference = VorbisfileSays(bytes, scratch_);
        ASSERT_TRUE(reference);
        EXPECT_EQ(header->sampleRate, reference->rate);
        EXPECT_EQ(header->channels, reference->channels);
        EXPECT_EQ(header->frames, reference->frames);
    }
}

// A setup header the stream reader walks past but the decoder refuses is only found when the
// clip is first decoded: it then plays silence of its length and the log names the file. No
// damage anywhere in the setup header may crash either step.
TEST_F(OggVorbisHeaderTest, ADamagedSetupHeaderNeverCrashesAClip) {
    const Bytes whole = ReadBytes(kSource / "tests/audio/fixtures/tone_mono_22050.ogg");
    const std::vector<std::size_t> pages = PageStarts(whole);
    ASSERT_GE(pages.size(), 3u);
    const std::size_t setup = pages[1], body = setup + 27 + whole[setup + 26];
    int opened = 0, silent = 0;
    for (std::size_t at = body; at < PageEnd(whole, setup); at += 7) {
        SCOPED_TRACE(at);
        Bytes bytes = whole;
        bytes[at] ^= 0x5a;
        Reseal(bytes, setup);
        {
            std::ofstream out(scratch_, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        std::string error;
        auto clip = engine::AudioClip::OpenFile(scratch_.string(), &error);
        if (!clip) {
            EXPECT_NE(error.find(scratch_.string()), std::string::npos) << error;
            continue;
        }
        ++opened;
        engine::LogCapture log;
        const auto& samples = clip->samples();
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(clip->frameCount() * clip->channels()));
        if (!log.Entries().empty()) {
            ++silent;
            EXPECT_EQ(log.Entries()[0].text.rfind(
                          "Audio clip " + scratch_.string() + " plays silent: ", 0),
                      0u)
                << log.Entries()[0].text;
        }
    }
    // Most damage is in codebooks the stream reader walks: some must reach each outcome.
    EXPECT_GT(opened, 0);
    EXPECT_GT(silent, 0);
}

// The reader keeps what it found in the setup headers it read last. A header read after an
// intact one that differs from it anywhere must read as it does on its own (here, on a thread
// of its own that has read nothing before).
TEST_F(OggVorbisHeaderTest, ASetupHeaderReadBeforeDecidesNothingForAnotherOne) {
    const Bytes whole = ReadBytes(kSource / "tests/audio/fixtures/tone_mono_22050.ogg");
    const std::vector<std::size_t> pages = PageStarts(whole);
    ASSERT_GE(pages.size(), 3u);
    const std::size_t setup = pages[1], body = setup + 27 + whole[setup + 26];
    using Header = std::optional<engine::OggVorbisHeader>;
    auto same = [](const Header& a, const Header& b) {
        return a.has_value() == b.has_value() &&
               (!a || (a->sampleRate == b->sampleRate && a->channels == b->channels &&
                       a->frames == b->frames));
    };
    int declined = 0;
    for (std::size_t at = body; at < PageEnd(whole, setup); at += 5) {
        SCOPED_TRACE(at);
        Bytes bytes = whole;
        bytes[at] ^= 0x21;
        Reseal(bytes, setup);
        ASSERT_TRUE(engine::ReadOggVorbisHeader(whole.data(), whole.size()));
        const Header after = engine::ReadOggVorbisHeader(bytes.data(), bytes.size());
        Header alone;
        std::thread([&] { alone = engine::ReadOggVorbisHeader(bytes.data(), bytes.size()); })
            .join();
        EXPECT_TRUE(same(after, alone));
        declined += !alone;
    }
    EXPECT_GT(declined, 0);
}

}  // namespace
