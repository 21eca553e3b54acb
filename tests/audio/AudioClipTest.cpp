/*
 * Checks how AudioClip reads WAV and Ogg Vorbis files, how it reports bad ones, and how it makes
 * clips from memory. Small helpers assemble WAV files byte by byte, so a test can get one header
 * field wrong and leave the rest right; the Ogg tests use files from the source tree, whole, cut,
 * joined or patched. The fixture gives each test a folder of its own, where Write stores the bytes
 * and Load reads them back expecting success. Many tests go through both LoadFromFile, which
 * decodes at once, and OpenFile, which puts decoding off until samples are asked for.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using Bytes = std::vector<unsigned char>;

// The Ogg fixtures were made with sox: `sox -n -r 22050 -c 1 tone_mono_22050.ogg synth 0.5
// sine 440` and `sox -n -r 44100 -c 2 tone_stereo_44100.ogg synth 0.25 sine 440 sine 660`.
const fs::path kFixtures = fs::path(SF_SOURCE_DIR) / "tests/audio/fixtures";

// Appends the low 16 bits, low byte first, as RIFF wants them; higher bits are dropped. 0x1234
// becomes 34 12.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
// Low half first, so together with Put16 the order is little-endian: 0x11223344 becomes 44 33 22
// 11.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
// Copies exactly four bytes, so a shorter tag has to be filled up with spaces, as in "fmt " and
// "cue ".
void PutTag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// One RIFF chunk as Riff writes it. The declared size can differ from the body's, which is how a
// test makes a header claim more than is there.
struct Chunk {
    std::string id;
    Bytes body;
    // Size written in the header; the body's size when negative.
    std::int64_t declaredSize = -1;
};

// Builds the 16-byte base form of a 'fmt ' chunk. Stereo at 8000 Hz and 16 bits gets block align 2
// * 16 / 8 = 4 and byte rate 32000. Sample sizes that are not whole bytes need blockAlign passed
// in, because the division rounds down: one channel of 4 bits would give 0.
Bytes FmtBody(std::uint16_t tag, int channels, std::uint32_t rate, int bits, int blockAlign = -1) {
    Bytes b;
    if (blockAlign < 0) blockAlign = channels * bits / 8;
    Put16(b, tag);
    Put16(b, static_cast<std::uint32_t>(channels));
    Put32(b, rate);
    Put32(b, rate * static_cast<std::uint32_t>(blockAlign));
    Put16(b, static_cast<std::uint32_t>(blockAlign));
    Put16(b, static_cast<std::uint32_t>(bits));
    return b;
}

// Chunks are written in the given order with their pad bytes; the RIFF size is the real one
// unless told otherwise.
Bytes Riff(const std::vector<Chunk>& chunks, std::int64_t riffSize = -1) {
    Bytes body;
    // The WAVE tag is part of the counted body, so the RIFF size comes out as the file size less
    // the 8 bytes of the outer header.
    PutTag(body, "WAVE");
    for (const Chunk& c : chunks) {
        PutTag(body, c.id.c_str());
        Put32(body, static_cast<std::uint32_t>(c.declaredSize >= 0 ? c.declaredSize
                                                                   : std::int64_t(c.body.size())));
        body.insert(body.end(), c.body.begin(), c.body.end());
        // Chunks start at even offsets. The pad byte is not in the chunk's own size, yet it does
        // count towards the RIFF size.
        if (c.body.size() % 2) body.push_back(0);
    }
    Bytes file;
    PutTag(file, "RIFF");
    Put32(file, static_cast<std::uint32_t>(riffSize >= 0 ? riffSize : std::int64_t(body.size())));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// The cast to unsigned keeps the two's complement bits, so -2 is stored as FE FF.
Bytes Pcm16(const std::vector<std::int16_t>& samples) {
    Bytes b;
    for (std::int16_t s : samples) Put16(b, static_cast<std::uint16_t>(s));
    return b;
}

// A valid 16-bit file of pure zeros. Frames are counted per channel set, so 100 mono frames take
// 200 bytes and 100 stereo frames 400.
Bytes SimpleWav(int channels, std::uint32_t rate, std::size_t frames) {
    return Riff({{"fmt ", FmtBody(1, channels, rate, 16)},
                 {"data", Bytes(frames * static_cast<std::size_t>(channels) * 2, 0)}});
}

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes that run at the same time
        // out of each other's folders.
        dir_ = fs::temp_directory_path() /
               ("sf_audio_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended early may have left under the same name, since process ids
        // come round again.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Replaces a file of the same name. The stream closes as the function returns, so the bytes
    // are on disk before the caller uses the path.
    fs::path Write(const std::string& name, const Bytes& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::shared_ptr<const AudioClip> Load(const fs::path& path) {
        // Starting from a non-empty text proves that a successful load clears the error string and
        // does not merely leave it alone.
        std::string error = "untouched";
        auto clip = AudioClip::LoadFromFile(path, &error);
        EXPECT_TRUE(clip) << error;
        if (clip) {
            EXPECT_EQ(error, "");
        }
        return clip;
    }

    fs::path dir_;
};

// Length is compared with ==, so the division has to round exactly as the expected value does. The
// first two cases have the same frames but a different channel count: counting samples instead of
// frames would make the stereo clip 1 s long. A file with an empty 'data' chunk is valid and has
// length 0.
TEST_F(AudioClipTest, LengthIsFramesOverRate) {
    struct Case {
        int channels;
        std::uint32_t rate;
        std::size_t frames;
        float length;
    };
    const Case cases[] = {
        {1, 44100, 22050, 0.5f},
        {2, 44100, 22050, 0.5f},
        {1, 22050, 33075, 1.5f},
        {2, 48000, 1, static_cast<float>(1.0 / 48000.0)},
        {1, 16000, 0, 0.0f},
        // 1/3 s is not a float; the length is the correctly rounded quotient.
        {1, 44100, 14700, static_cast<float>(14700.0 / 44100.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " ch, " + std::to_string(c.rate) + " Hz, " +
                     std::to_string(c.frames) + " frames");
        // Every case overwrites the same file, and the clip takes its name from the file name
        // without the extension.
        auto clip = Load(Write("clip.wav", SimpleWav(c.channels, c.rate, c.frames)));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), "clip");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), static_cast<int>(c.rate));
        EXPECT_EQ(clip->frameCount(), static_cast<std::int64_t>(c.frames));
        EXPECT_EQ(clip->samples().size(), c.frames * static_cast<std::size_t>(c.channels));
        EXPECT_EQ(clip->length(), c.length);
    }
}

TEST_F(AudioClipTest, DecodesEverySampleFormatToTheSameValues) {
    // -1, 0, 0.5 and -0.5 are exact in every format, so each must decode exactly.
    const std::vector<float> expected = {-1.0f, 0.0f, 0.5f, -0.5f};
    struct Case {
        const char* label;
        std::uint16_t tag;
        int bits;
        std::function<void(Bytes&, float)> put;
    };
    // Each entry encodes a float the way its format stores it. 8-bit samples are unsigned around
    // 128, so -1, 0, 0.5 and -0.5 become 0, 128, 192 and 64; the wider integer formats are signed.
    // Tag 1 is integer PCM and tag 3 is float.
    const Case cases[] = {
        {"8-bit", 1, 8,
         [](Bytes& b, float v) { b.push_back(static_cast<unsigned char>(128 + v * 128)); }},
        {"16-bit", 1, 16,
         [](Bytes& b, float v) { Put16(b, static_cast<std::uint16_t>(std::int16_t(v * 32768))); }},
        {"24-bit", 1, 24,
         [](Bytes& b, float v) {
             // 0.5 becomes 4194304, or 0x400000, and is written as 00 00 40. For negative values
             // the three low bytes are already the 24-bit two's complement form.
             const auto s = static_cast<std::uint32_t>(static_cast<std::int32_t>(v * 8388608));
             b.push_back(static_cast<unsigned char>(s));
             b.push_back(static_cast<unsigned char>(s >> 8));
             b.push_back(static_cast<unsigned char>(s >> 16));
         }},
        {"32-bit", 1, 32,
         [](Bytes& b, float v) {
             // Scaled in double, where the limits of a 32-bit int are exact. -1 lands on the
             // lowest value itself; the upper clamp keeps a 1.0 from overflowing the cast.
             Put32(b, static_cast<std::uint32_t>(static_cast<std::int32_t>(
                          std::max(-2147483648.0, std::min(2147483647.0, v * 2147483648.0)))));
         }},
        {"32-bit float", 3, 32,
         [](Bytes& b, float v) {
             std::uint32_t bits;
             // Copies the bits, since a cast would convert the number instead of keeping its
             // encoding.
             std::memcpy(&bits, &v, 4);
             Put32(b, bits);
         }},
        {"64-bit float", 3, 64,
         [](Bytes& b, float v) {
             const double d = v;
             std::uint64_t bits;
             std::memcpy(&bits, &d, 8);
             // The low half goes first, so that all eight bytes end up in little-endian order.
             Put32(b, static_cast<std::uint32_t>(bits));
             Put32(b, static_cast<std::uint32_t>(bits >> 32));
         }},
    };
    for (const Case& c : cases) {
        // The same four samples make four mono frames or two stereo ones. The sample list must be
        // equal both times, which shows that channels stay interleaved in file order.
        for (int channels : {1, 2}) {
            SCOPED_TRACE(std::string(c.label) + " x" + std::to_string(channels));
            Bytes data;
            for (float v : expected) c.put(data, v);
            auto clip = Load(Write(
                "f.wav", Riff({{"fmt ", FmtBody(c.tag, channels, 8000, c.bits)}, {"data", data}})));
            ASSERT_TRUE(clip);
            EXPECT_EQ(clip->samples(), expected);
            EXPECT_EQ(clip->frameCount(), static_cast<std::int64_t>(4 / channels));
        }
    }
}

TEST_F(AudioClipTest, ReadsChunksInAnyOrderAndSkipsPaddedUnknownChunks) {
    const Bytes data = Pcm16({16384, -16384, 0});  // 6 bytes
    // The extensible form names its real format in the extension: 16 bytes of base, 2 for the
    // extension's size and 22 of extension make 40.
    Bytes extensible = FmtBody(0xfffe, 1, 11025, 16);
    Put16(extensible, 22);  // extension size
    Put16(extensible, 16);  // valid bits
    Put32(extensible, 4);   // channel mask
    Put16(extensible, 1);   // sub-format: integer PCM (the rest of the GUID follows)
    // Fills the 16-byte GUID up with zeros after its first two bytes. The file still has to load,
    // so those two bytes are what picks the format.
    extensible.insert(extensible.end(), 14, 0);

    // The first layout puts the samples before their format, so they can be decoded only once all
    // chunks are found. The second has unknown chunks of 5, 1 and 3 bytes: a reader that forgot a
    // pad byte would look for the next header one byte too early.
    const std::vector<std::vector<Chunk>> layouts = {
        {{"data", data}, {"fmt ", FmtBody(1, 1, 11025, 16)}},
        {{"LIST", Bytes(5, 'x')},
         {"fmt ", FmtBody(1, 1, 11025, 16)},
         {"junk", Bytes(1, 0)},
         {"data", data},
         {"cue ", Bytes(3, 1)}},
        {{"fmt ", extensible}, {"data", data}},
    };
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        SCOPED_TRACE("layout " + std::to_string(i));
        auto clip = Load(Write("order.wav", Riff(layouts[i])));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->samples(), (std::vector<float>{0.5f, -0.5f, 0.0f}));
        EXPECT_EQ(clip->sampleRate(), 11025);
    }
}

TEST_F(AudioClipTest, TrailingOddChunkWithoutPadByteIsAccepted) {
    // Three 8-bit samples make an odd body, so Riff adds a pad byte at the very end of the file.
    Bytes file = Riff({{"fmt ", FmtBody(1, 1, 8000, 8)}, {"data", Bytes(3, 128)}});
    file.pop_back();  // the pad byte many writers omit
    Bytes riffSize;
    // The RIFF size has to shrink along with the file, from 40 to 39, or the load would fail as
    // truncated and say nothing about the pad byte. Bytes 4 to 7 hold it.
    Put32(riffSize, static_cast<std::uint32_t>(file.size() - 8));
    std::copy(riffSize.begin(), riffSize.end(), file.begin() + 4);
    auto clip = Load(Write("odd.wav", file));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frameCount(), 3);
}

TEST_F(AudioClipTest, MalformedFilesAreRefusedWithExactErrors) {
    const Bytes fmt16 = FmtBody(1, 1, 8000, 16);
    const Bytes fourSamples = Pcm16({1, 2, 3, 4});
    Bytes nanSample;
    Put32(nanSample, 0);
    // The bits of a quiet NaN as a float. It follows a valid 0.0, so the error has to name sample
    // 1.
    Put32(nanSample, 0x7fc00000);
    Bytes riffCut = SimpleWav(1, 8000, 100);
    // The header still declares the full 244 bytes, 8 of them its own, while 234 are left.
    riffCut.resize(riffCut.size() - 10);
    // Declares 4 bytes and ends where the WAVE tag should follow.
    Bytes riffOnly = {'R', 'I', 'F', 'F', 4, 0, 0, 0};
    Bytes shortHeader = Riff({{"fmt ", fmt16}, {"data", fourSamples}});
    shortHeader.insert(shortHeader.end(), {'a', 'b', 'c'});
    // Raises the RIFF size to cover the three extra bytes, so that only the incomplete chunk
    // header is wrong. The size goes from 44 to 47, so changing the low byte alone is enough.
    shortHeader[4] = static_cast<unsigned char>(shortHeader[4] + 3);

    // A complete Ogg page that begins and ends a stream with nothing in it.
    Bytes emptyOggPage = {'O', 'g', 'g', 'S', 0, 0x06};
    // 27 bytes is a whole Ogg page header; a segment count of 0 means no data follows it.
    emptyOggPage.resize(27, 0);

    struct Case {
        const char* file;
        Bytes bytes;
        std::string error;
    };
    // Each file is meant to have a single flaw, and where it could trip several checks the text
    // fixes which one is reported. The six-channel file, for one, has 24 bytes, two whole frames,
    // so only its channel count is at fault. The 4-bit and 12-bit formats pass a block align of 2
    // because the computed one would round down.
    const std::vector<Case> cases = {
        {"empty.wav", {}, "file is empty"},
        {"text.wav",
         {'h', 'e', 'l', 'l', 'o', '!'},
         "unrecognised audio format (expected WAV or OGG Vorbis)"},
        {"riff.wav", riffOnly, "not a RIFF/WAVE file"},
        {"cut.wav", riffCut,
         "truncated: the RIFF header declares 244 bytes but the file has 234 bytes"},
        {"chunk.wav", Riff({{"fmt ", fmt16}, {"data", fourSamples, 400}}),
         "truncated: chunk 'data' declares 400 bytes but only 8 bytes remain"},
        {"header.wav", shortHeader, "truncated: 3 bytes left where a chunk header needs 8"},
        {"nofmt.wav", Riff({{"data", fourSamples}}), "no 'fmt ' chunk"},
        {"nodata.wav", Riff({{"fmt ", fmt16}, {"LIST", Bytes(4, 0)}}), "no 'data' chunk"},
        {"twodata.wav", Riff({{"fmt ", fmt16}, {"data", fourSamples}, {"data", fourSamples}}),
         "more than one 'data' chunk"},
        {"twofmt.wav", Riff({{"fmt ", fmt16}, {"fmt ", fmt16}, {"data", fourSamples}}),
         "more than one 'fmt ' chunk"},
        {"smallfmt.wav",
         Riff({{"fmt ", Bytes(fmt16.begin(), fmt16.begin() + 14)}, {"data", fourSamples}}),
         "'fmt ' chunk is 14 bytes, needs at least 16"},
        {"smallext.wav", Riff({{"fmt ", FmtBody(0xfffe, 1, 8000, 16)}, {"data", fourSamples}}),
         "extensible 'fmt ' chunk is 16 bytes, needs at least 40"},
        {"adpcm.wav", Riff({{"fmt ", FmtBody(2, 1, 8000, 4, 2)}, {"data", fourSamples}}),
         "unsupported sample format tag 2 (only integer PCM and float are read)"},
        {"12bit.wav", Riff({{"fmt ", FmtBody(1, 1, 8000, 12, 2)}, {"data", fourSamples}}),
         "unsupported integer sample size of 12 bits"},
        {"half.wav", Riff({{"fmt ", FmtBody(3, 1, 8000, 16)}, {"data", fourSamples}}),
         "unsupported float sample size of 16 bits"},
        {"surround.wav", Riff({{"fmt ", FmtBody(1, 6, 8000, 16)}, {"data", Bytes(24, 0)}}),
         "unsupported channel count 6 (only mono and stereo)"},
        {"nochannels.wav", Riff({{"fmt ", FmtBody(1, 0, 8000, 16)}, {"data", fourSamples}}),
         "unsupported channel count 0 (only mono and stereo)"},
        {"norate.wav", Riff({{"fmt ", FmtBody(1, 1, 0, 16)}, {"data", fourSamples}}),
         "sample rate 0 Hz is out of range"},
        {"align.wav", Riff({{"fmt ", FmtBody(1, 2, 8000, 16, 2)}, {"data", fourSamples}}),
         "block align 2 does not match 2 channels of 16 bits (expected 4)"},
        {"partial.wav", Riff({{"fmt ", FmtBody(1, 2, 8000, 16)}, {"data", Bytes(6, 0)}}),
         "truncated: 'data' chunk of 6 bytes is not a whole number of 4-byte frames"},
        {"nan.wav", Riff({{"fmt ", FmtBody(3, 1, 8000, 32)}, {"data", nanSample}}),
         "sample 1 is not a finite number"},
        {"short.ogg",
         {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0},
         "truncated: the Ogg page at byte 0 needs at least 27 bytes but only 12 remain"},
        {"notvorbis.ogg", emptyOggPage, "cannot open Ogg Vorbis stream: not a Vorbis stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = Write(c.file, c.bytes);
        // Opening has to refuse the same files with the same words as loading. That includes
        // nan.wav, so OpenFile cannot accept a WAV from its headers alone.
        for (auto read : {&AudioClip::LoadFromFile, &AudioClip::OpenFile}) {
            std::string error;
            EXPECT_EQ(read(path, &error), nullptr);
            EXPECT_EQ(error, path.string() + ": " + c.error);
        }
    }
}

TEST_F(AudioClipTest, MissingFilesAndFoldersAreNamedInTheError) {
    std::string error;
    EXPECT_EQ(AudioClip::LoadFromFile(dir_ / "absent.wav", &error), nullptr);
    EXPECT_EQ(error,
              (dir_ / "absent.wav").string() + ": cannot open file: No such file or directory");
    // The same string is passed in again while it still holds the last error; the new text has to
    // replace it, not follow it.
    EXPECT_EQ(AudioClip::LoadFromFile(dir_, &error), nullptr);
    EXPECT_EQ(error, dir_.string() + ": is a directory");
    // Without an error string the failure is still just a null clip.
    EXPECT_EQ(AudioClip::LoadFromFile(dir_ / "absent.wav"), nullptr);
}

TEST_F(AudioClipTest, OggVorbisLengthIsExact) {
    struct Case {
        const char* file;
        int channels;
        int rate;
        std::int64_t frames;
        float length;
    };
    // Both have 11025 frames, but at different rates: 11025 / 22050 is 0.5 s and 11025 / 44100 is
    // 0.25 s.
    const Case cases[] = {
        {"tone_mono_22050.ogg", 1, 22050, 11025, 0.5f},
        {"tone_stereo_44100.ogg", 2, 44100, 11025, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto clip = Load(kFixtures / c.file);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), fs::path(c.file).stem().string());
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), c.rate);
        EXPECT_EQ(clip->frameCount(), c.frames);
        EXPECT_EQ(clip->length(), c.length);
        // A 440 Hz sine: loud somewhere in the middle, never beyond full scale by much.
        float peak = 0;
        // Vorbis is lossy, so samples cannot be compared one by one and may go slightly past 1.0.
        // The peak still tells a decoded tone from silence or noise of the wrong scale.
        for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.5f);
        EXPECT_LT(peak, 1.1f);
    }
}

TEST_F(AudioClipTest, OggIsRecognisedByContentNotExtension) {
    const fs::path copy = dir_ / "voice.wav";
    // The copy carries a .wav name over Ogg content, so choosing the decoder by extension would
    // fail with a RIFF error.
    fs::copy_file(kFixtures / "tone_mono_22050.ogg", copy);
    auto clip = Load(copy);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frameCount(), 11025);
}

// Reads the whole file unchanged. One that cannot be opened gives an empty vector, so the tests
// that index into the result first check its size or its number of pages.
Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(AudioClipTest, ConcatenatedOggStreamsAreRefused) {
    const Bytes mono = ReadBytes(kFixtures / "tone_mono_22050.ogg");
    const Bytes stereo = ReadBytes(kFixtures / "tone_stereo_44100.ogg");
    struct Case {
        const char* label;
        std::vector<const Bytes*> parts;
        std::string error;
        bool foundAtOpen;  // or only by decoding
    };
    // Two different streams can be told apart from their pages, so opening already refuses them. A
    // repeated stream shows only when decoding gets past its 11025 frames, so for that case the
    // test asks nothing of OpenFile.
    const Case cases[] = {
        {"two streams", {&mono, &stereo}, "chained Ogg streams are not supported", true},
        // The same stream twice reads as one stream whose pages start over.
        {"one stream twice", {&mono, &mono}, "corrupt or missing data after 11025 frames", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes joined;
        for (const Bytes* part : c.parts) joined.insert(joined.end(), part->begin(), part->end());
        const fs::path path = Write("joined.ogg", joined);
        std::string error;
        EXPECT_EQ(AudioClip::LoadFromFile(path, &error), nullptr);
        EXPECT_EQ(error, path.string() + ": " + c.error);
        if (c.foundAtOpen) {
            EXPECT_EQ(AudioClip::OpenFile(path, &error), nullptr);
            EXPECT_EQ(error, path.string() + ": " + c.error);
        }
    }
}

TEST_F(AudioClipTest, CutOrPaddedOggIsRefused) {
    const Bytes whole = ReadBytes(kFixtures / "tone_stereo_44100.ogg");
    // The fixture's pages start at bytes 0, 58 and 4030; the last one holds all the audio.
    ASSERT_EQ(whole.size(), 5339u);
    struct Case {
        const char* label;
        Bytes bytes;
        std::string error;
    };
    Bytes padded = whole;
    padded.push_back(0);
    // The numbers follow from the page starts. The last page is 5339 - 4030 = 1309 bytes long, so
    // cutting 100 leaves 1209, and cutting at 4040 leaves 10 of its 27 header bytes. A cut at 4030
    // leaves only whole pages, so just the missing end-of-stream mark gives it away.
    const std::vector<Case> cases = {
        {"cut in the audio page", Bytes(whole.begin(), whole.end() - 100),
         "truncated: the Ogg page at byte 4030 needs at least 1309 bytes but only 1209 remain"},
        {"cut at a page boundary", Bytes(whole.begin(), whole.begin() + 4030),
         "truncated: the last Ogg page does not end the stream"},
        {"cut in a page header", Bytes(whole.begin(), whole.begin() + 4040),
         "truncated: the Ogg page at byte 4030 needs at least 27 bytes but only 10 remain"},
        {"junk after the end", padded, "malformed Ogg page at byte 5339"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path path = Write("cut.ogg", c.bytes);
        for (auto read : {&AudioClip::LoadFromFile, &AudioClip::OpenFile}) {
            std::string error;
            EXPECT_EQ(read(path, &error), nullptr);
            EXPECT_EQ(error, path.string() + ": " + c.error);
        }
    }
}

// The stream's length comes from the last page's granule position, which anyone can write:
// a claim the file cannot back is refused before a buffer is sized from it. (The menu music
// has several audio pages; the decoder trusts the last one's position there.)
TEST_F(AudioClipTest, AnOggLengthTheFileCannotHoldIsRefusedBeforeDecoding) {
    const Bytes whole = ReadBytes(fs::path(SF_SOURCE_DIR) / "content/audio/music/menu.ogg");
    std::vector<std::size_t> pages;
    // Collects the start of each page. Byte 26 of a header is the number of segments, and that
    // many length bytes follow it, so a page is 27 bytes plus the table plus the sum of its
    // entries.
    for (std::size_t pos = 0; pos + 27 < whole.size();) {
        pages.push_back(pos);
        std::size_t size = 27 + whole[pos + 26];
        for (std::size_t i = 0; i < whole[pos + 26]; ++i) size += whole[pos + 27 + i];
        pos += size;
    }
    // Stops before the page list is indexed from its end, which an unreadable or much shorter file
    // would not allow.
    ASSERT_GE(pages.size(), 4u);
    const std::size_t last = pages.back();
    auto granuleAt = [&](std::size_t page) {
        std::uint64_t value = 0;
        // The position is 8 bytes at offset 6, low byte first, so reading runs from the highest
        // byte down.
        for (int i = 7; i >= 0; --i) value = value << 8 | whole[page + 6 + i];
        return value;
    };
    // Ogg's page checksum: CRC-32, polynomial 0x04c11db7, not reflected, over the page with
    // its checksum field zeroed.
    auto withGranule = [&](std::uint64_t granule) {
        // Works on a copy, so each case starts from the untouched file and differs in its last
        // page only.
        Bytes bytes = whole;
        for (int i = 0; i < 8; ++i)
            bytes[last + 6 + i] = static_cast<unsigned char>(granule >> (8 * i));
        // The checksum covers its own field, which counts as zero, so the old value has to go
        // before the sum is taken.
        for (int i = 0; i < 4; ++i) bytes[last + 22 + i] = 0;
        std::uint32_t crc = 0;
        // The last page runs to the end of the file, so no separate page length is needed.
        for (std::size_t i = last; i < bytes.size(); ++i) {
            crc ^= std::uint32_t{bytes[i]} << 24;
            for (int k = 0; k < 8; ++k) crc = (crc << 1) ^ ((crc & 0x80000000u) ? 0x04c11db7u : 0);
        }
        // Stored low byte first. With a matching checksum the position is the only thing wrong
        // with the page, and the refusal has to come from the length check.
        for (int i = 0; i < 4; ++i)
            bytes[last + 22 + i] = static_cast<unsigned char>(crc >> (8 * i));
        return bytes;
    };
    const std::uint64_t before = granuleAt(pages[pages.size() - 2]);
    // Building on the position of the page before keeps positions rising through the file, and
    // 2^60 more still fits a signed 64-bit number.
    const std::uint64_t huge = before + (std::uint64_t{1} << 60);
    // Both values exceed the cap of 33554432 samples, yet the huge one is reported against the
    // file's size, so that check comes first. The 40000000 case reaches the cap because a file of
    // this size is not ruled out for it.
    const std::pair<std::uint64_t, std::string> cases[] = {
        {huge, "the stream declares " + std::to_string(huge) + " frames, more than a file of " +
                   std::to_string(whole.size()) + " bytes can hold"},
        {40000000, "the stream declares 40000000 frames, more than the 33554432 samples a clip "
                   "may have"},
    };
    for (const auto& [granule, message] : cases) {
        SCOPED_TRACE(granule);
        const fs::path path = Write("long.ogg", withGranule(granule));
        std::string error;
        EXPECT_EQ(AudioClip::LoadFromFile(path, &error), nullptr);
        EXPECT_EQ(error, path.string() + ": " + message);
    }
}

// An opened clip has its exact length at once and the same samples as a loaded one, decoded
// only when first asked for.
TEST_F(AudioClipTest, OpenedClipsDecodeOnFirstUseToTheSameSamples) {
    // Six samples in two channels give three frames, all different, so swapped or shifted samples
    // would show.
    Bytes stereo = Riff({{"fmt ", FmtBody(1, 2, 8000, 16)}, {"data", Pcm16({1, -2, 300, -400, 5, 6})}});
    for (const fs::path& path : {Write("pcm.wav", stereo), kFixtures / "tone_stereo_44100.ogg"}) {
        SCOPED_TRACE(path.filename().string());
        auto loaded = Load(path);
        std::string error = "untouched";
        auto opened = AudioClip::OpenFile(path, &error);
        ASSERT_TRUE(loaded && opened) << error;
        EXPECT_EQ(error, "");
        // Asked before samples() is called, since that call is what decodes the clip and turns
        // this to true.
        EXPECT_FALSE(opened->isDecoded());
        EXPECT_EQ(opened->frameCount(), loaded->frameCount());
        EXPECT_EQ(opened->length(), loaded->length());
        EXPECT_EQ(opened->channels(), loaded->channels());
        EXPECT_EQ(opened->sampleRate(), loaded->sampleRate());
        // The first use of the opened clip's samples. Frame count, length, channels and rate were
        // compared above, so they had to be known without it.
        EXPECT_EQ(opened->samples(), loaded->samples());
        EXPECT_TRUE(opened->isDecoded());
    }
}

// A file that breaks between opening and first play never crashes the player: the clip keeps
// its length, plays silence and says why.
TEST_F(AudioClipTest, AnOpenedClipWhoseFileBreaksPlaysSilenceOfItsLength) {
    const fs::path path = Write("voice.wav", SimpleWav(1, 8000, 800));
    auto clip = AudioClip::OpenFile(path);
    ASSERT_TRUE(clip);
    // Swaps the file between opening and first use: 10 frames where the clip has promised 800.
    Write("voice.wav", SimpleWav(1, 8000, 10));
    engine::LogCapture log;
    // The original file was silent as well, so zeros alone prove little. The count of 800 shows
    // that the promised length is kept, and the log entry below shows that the change was noticed.
    EXPECT_EQ(clip->samples(), std::vector<float>(800, 0.0f));
    EXPECT_EQ(clip->length(), 0.1f);
    // Exactly one entry is asserted before it is read, so an empty log ends the test here.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text,
              "Audio clip " + path.string() + " plays silent: the file changed since it was loaded");
}

TEST(AudioClipFactoryTest, SilentClipHasTheRequestedLength) {
    auto clip = AudioClip::Silent("placeholder", 2.5, 22050, 2);
    EXPECT_EQ(clip->name(), "placeholder");
    // 2.5 s * 22050 Hz is 55125 frames, and twice as many samples for two channels.
    EXPECT_EQ(clip->frameCount(), 55125);
    EXPECT_EQ(clip->length(), 2.5f);
    EXPECT_EQ(clip->samples(), std::vector<float>(2 * 55125, 0.0f));
    // Lengths that are not whole frames round to the nearest frame.
    EXPECT_EQ(AudioClip::Silent("x", 0.3f, 44100)->frameCount(), 13230);
    // A length of 0 is allowed and gives an empty clip; a negative length or NaN throws.
    EXPECT_EQ(AudioClip::Silent("x", 0.0)->frameCount(), 0);
    EXPECT_THROW(AudioClip::Silent("x", -1.0), std::invalid_argument);
    EXPECT_THROW(AudioClip::Silent("x", std::nan("")), std::invalid_argument);
}

TEST(AudioClipFactoryTest, RawSamplesMustBeWholeFramesInRange) {
    auto clip = AudioClip::FromSamples("raw", 8000, 2, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(clip->frameCount(), 2);
    // Two frames at 8000 Hz last 2 / 8000 = 0.00025 s.
    EXPECT_EQ(clip->length(), 0.00025f);
    EXPECT_EQ(clip->samples()[3], 0.4f);
    // Three samples leave the second stereo frame half filled.
    EXPECT_THROW(AudioClip::FromSamples("raw", 8000, 2, {0.1f, 0.2f, 0.3f}), std::invalid_argument);
    // An empty list is a whole number of frames, so what is refused here is the channel count of
    // 3, and below it the sample rate of 0.
    EXPECT_THROW(AudioClip::FromSamples("raw", 8000, 3, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip::FromSamples("raw", 0, 1, {}), std::invalid_argument);
}

}  // namespace
