/*
 * Turns WAV and Ogg Vorbis bytes into interleaved float samples, or into just a rate, channel
 * count and length when the header is enough. The decoder is picked from the first four bytes, and
 * problems travel back as DecodeError values to which the file loaders add the path. A clip either
 * holds its samples from the start or carries a Lazy record naming its file, which samples() reads
 * and decodes on first use. Deferred clips put off the header as well, until Open() reads it.
 * Once-flags guard both late steps against concurrent callers, and a failure there is logged and
 * turned into silence.
 */
#include "engine/audio/AudioClip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/audio/OggVorbisHeader.h"
#include "engine/core/FileName.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using Bytes = std::vector<unsigned char>;

// What a decoder produces; the clip's name is added by the caller.
struct Decoded {
    int sampleRate = 0;
    int channels = 0;
    // Counts one sample per channel, so samples holds frames * channels values.
    std::int64_t frames = 0;
    std::vector<float> samples;  // left empty when only the header is read
};

// Reading only the header still checks everything but the decoding itself, so a clip that
// opens has its exact length and a broken file fails where it is loaded.
enum class Read { Header, Whole };

// Decoders report the problem only; LoadFromFile puts the file name in front.
struct DecodeError {
    std::string problem;
};

// Built byte by byte as little-endian, so neither the host's byte order nor the alignment of p
// matters: 0x44 0xac gives 0xac44, which is 44100. The caller makes sure that two bytes are
// readable.
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A chunk id for messages: printable ids as they are, anything else as hex.
std::string ChunkName(const unsigned char* id) {
    std::string name = "'";
    for (int i = 0; i < 4; ++i) {
        if (id[i] >= 0x20 && id[i] < 0x7f) {
            name += static_cast<char>(id[i]);
        } else {
            static const char* digits = "0123456789abcdef";
            name += "\\x";
            // High half first, so a byte of 0x0a appears as \x0a and a damaged id cannot put
            // control characters into a log line.
            name += digits[id[i] >> 4];
            name += digits[id[i] & 15];
        }
    }
    return name + "'";
}

// Only a count of one stays singular: 0 gives "0 bytes", 1 gives "1 byte".
std::string Count(std::uint64_t n, const char* unit) {
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}

// ---- WAV ------------------------------------------------------------------------------

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xfffe;

// The 'fmt ' fields as stored in the file. Their values may be anything until CheckFormat has
// passed them.
struct WavFormat {
    std::uint16_t tag = 0;
    int channels = 0;
    std::uint32_t sampleRate = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
};

// Extracts the fields and leaves judging them to CheckFormat, apart from the chunk's length and
// the extensible container. The caller must already know that size bytes are readable at p. An
// empty result means success.
std::optional<DecodeError> ParseFormat(const unsigned char* p, std::uint32_t size,
                                       WavFormat& format) {
    if (size < 16) {
        return DecodeError{"'fmt ' chunk is " + Count(size, "byte") + ", needs at least 16"};
    }
    format.tag = U16(p);
    format.channels = U16(p + 2);
    format.sampleRate = U32(p + 4);
    format.blockAlign = U16(p + 12);
    format.bitsPerSample = U16(p + 14);
    if (format.tag == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (size < 40) {
            return DecodeError{"extensible 'fmt ' chunk is " + Count(size, "byte") +
                               ", needs at least 40"};
        }
        // Zero counts as "not stated". Any other number must equal the container size, because
        // DecodeSample scales by the full container: 24 valid bits in 32 are refused.
        const int validBits = U16(p + 18);
        if (validBits != 0 && validBits != format.bitsPerSample) {
            return DecodeError{"unsupported sample container: " + std::to_string(validBits) +
                               " valid bits in " + std::to_string(format.bitsPerSample)};
        }
        // From here on the clip is handled like one with a plain tag. A sub-format that is neither
        // PCM nor float is refused by CheckFormat.
        format.tag = U16(p + 24);
    }
    return std::nullopt;
}

// Passing this check is what lets DecodeWav divide by the block align, the channel count and the
// bytes per sample: all three are then at least 1. It runs once all chunks have been walked, so a
// truncated file is reported as such before its format is questioned.
std::optional<DecodeError> CheckFormat(const WavFormat& format) {
    if (format.tag != kFormatPcm && format.tag != kFormatFloat) {
        return DecodeError{"unsupported sample format tag " + std::to_string(format.tag) +
                           " (only integer PCM and float are read)"};
    }
    const int bits = format.bitsPerSample;
    const bool bitsOk = format.tag == kFormatPcm
                            ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                            : (bits == 32 || bits == 64);
    if (!bitsOk) {
        return DecodeError{std::string("unsupported ") +
                           (format.tag == kFormatPcm ? "integer" : "float") + " sample size of " +
                           Count(static_cast<unsigned>(bits), "bit")};
    }
    if (format.channels < 1 || format.channels > AudioClip::kMaxChannels) {
        return DecodeError{"unsupported channel count " + std::to_string(format.channels) +
                           " (only mono and stereo)"};
    }
    if (format.sampleRate < AudioClip::kMinSampleRate ||
        format.sampleRate > AudioClip::kMaxSampleRate) {
        return DecodeError{"sample rate " + std::to_string(format.sampleRate) +
                           " Hz is out of range"};
    }
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes per frame. Any other stored value would mean
    // padding between samples, while DecodeWav steps through them without gaps.
    const int expectedAlign = format.channels * bits / 8;
    if (format.blockAlign != expectedAlign) {
        return DecodeError{"block align " + std::to_string(format.blockAlign) + " does not match " +
                           Count(format.channels, "channel") + " of " + std::to_string(bits) +
                           " bits (expected " + std::to_string(expectedAlign) + ")"};
    }
    return std::nullopt;
}

// Integer samples are divided by the size of their most negative value, so they land within -1 to
// 1: in 16 bits, -32768 becomes -1.0 and 16384 becomes 0.5. Float samples pass through unscaled
// and may be larger or not finite, which the callers test. p needs no alignment.
float DecodeSample(const unsigned char* p, const WavFormat& format) {
    switch (format.bitsPerSample) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return static_cast<std::int16_t>(U16(p)) / 32768.0f;
        case 24: {
            std::int32_t v = static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16);
            // Bit 23 is the sign of a 24-bit value, so it is extended by hand: 0xffffff is
            // 16777215, minus 16777216 gives -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        case 32:
            if (format.tag == kFormatFloat) {
                float f;
                const std::uint32_t bits = U32(p);
                // The bits are copied instead of casting the pointer, which the language's
                // aliasing rules would not allow.
                std::memcpy(&f, &bits, sizeof f);
                return f;
            }
            return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
        case 64: {
            const std::uint64_t bits = U32(p) | static_cast<std::uint64_t>(U32(p + 4)) << 32;
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return static_cast<float>(d);
        }
    }
    // Not reached after CheckFormat, which passes only the sizes handled above.
    return 0.0f;
}

// Walks the chunk list first, noting where 'fmt ' and 'data' lie, and interprets them afterwards.
// The two may therefore come in either order, and other chunks are stepped over. After an error
// out may be partly filled and must be discarded.
std::optional<DecodeError> DecodeWav(const Bytes& bytes, Decoded& out, Read read) {
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return DecodeError{"not a RIFF/WAVE file"};
    }
    // The RIFF size leaves out its own 8-byte header, so a stored 36 means 44 bytes in all. The
    // sum is made in 64 bits because a stored size near 4 GiB would otherwise wrap to a small
    // number and pass the test below.
    const std::uint64_t declared = std::uint64_t{U32(bytes.data() + 4)} + 8;
    if (declared > size) {
        return DecodeError{"truncated: the RIFF header declares " + Count(declared, "byte") +
                           " but the file has " + Count(size, "byte")};
    }
    // Chunks are looked for up to the declared end, so extra bytes after it are ignored. A
    // declared end below 12 skips the loop and is reported as a missing 'fmt ' chunk.
    const std::size_t end = static_cast<std::size_t>(declared);

    std::optional<WavFormat> format;
    const unsigned char* data = nullptr;
    std::uint32_t dataSize = 0;
    std::size_t pos = 12;
    // When the last pad byte is missing, pos ends one past end. Testing with less-than stops there
    // and keeps end - pos from wrapping around.
    while (pos < end) {
        if (end - pos < 8) {
            return DecodeError{"truncated: " + Count(end - pos, "byte") +
                               " left where a chunk header needs 8"};
        }
        const unsigned char* header = bytes.data() + pos;
        const std::uint32_t chunkSize = U32(header + 4);
        // Cannot wrap, since at least 8 bytes were just found to remain. Checking chunkSize
        // against it keeps body and everything read from it inside the buffer.
        const std::size_t left = end - pos - 8;
        if (chunkSize > left) {
            return DecodeError{"truncated: chunk " + ChunkName(header) + " declares " +
                               Count(chunkSize, "byte") + " but only " + Count(left, "byte") +
                               " remain"};
        }
        const unsigned char* body = header + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (format) return DecodeError{"more than one 'fmt ' chunk"};
            WavFormat parsed;
            if (auto error = ParseFormat(body, chunkSize, parsed)) return error;
            format = parsed;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // The pointer doubles as the "seen" mark. It is set even for a chunk of 0 bytes, so an
            // empty 'data' chunk is accepted and gives a clip of no frames.
            if (data) return DecodeError{"more than one 'data' chunk"};
            data = body;
            dataSize = chunkSize;
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated
        // because many writers leave it out.
        pos += 8 + std::size_t{chunkSize} + (chunkSize & 1);
    }
    if (!format) return DecodeError{"no 'fmt ' chunk"};
    if (!data) return DecodeError{"no 'data' chunk"};
    if (auto error = CheckFormat(*format)) return error;
    // Whole frames imply whole samples, so the divisions below leave no remainder: 4000 bytes of
    // 16-bit stereo are 2000 samples and 1000 frames.
    if (dataSize % format->blockAlign != 0) {
        return DecodeError{"truncated: 'data' chunk of " + Count(dataSize, "byte") +
                           " is not a whole number of " + std::to_string(format->blockAlign) +
                           "-byte frames"};
    }

    const int bytesPerSample = format->bitsPerSample / 8;
    const std::size_t sampleCount = dataSize / bytesPerSample;
    // The limit counts samples over all channels, so a stereo clip may have half as many frames as
    // a mono one. It is applied before the buffer is allocated.
    if (static_cast<std::int64_t>(sampleCount) > AudioClip::kMaxSamples) {
        return DecodeError{"the 'data' chunk holds " + Count(sampleCount, "sample") +
                           ", more than the " + std::to_string(AudioClip::kMaxSamples) +
                           " a clip may have"};
    }
    out.sampleRate = static_cast<int>(format->sampleRate);
    out.channels = format->channels;
    out.frames = static_cast<std::int64_t>(sampleCount / static_cast<std::size_t>(format->channels));
    if (read == Read::Header) {
        // Only float samples can be broken; integer ones need no look until they are played.
        if (format->tag != kFormatFloat) return std::nullopt;
        for (std::size_t i = 0; i < sampleCount; ++i)
            if (!std::isfinite(DecodeSample(data + i * bytesPerSample, *format)))
                return DecodeError{"sample " + std::to_string(i) + " is not a finite number"};
        return std::nullopt;
    }
    out.samples.resize(sampleCount);
    for (std::size_t i = 0; i < sampleCount; ++i) {
        const float sample = DecodeSample(data + i * bytesPerSample, *format);
        // One NaN would poison everything the mixer adds it to.
        if (!std::isfinite(sample)) {
            return DecodeError{"sample " + std::to_string(i) + " is not a finite number"};
        }
        out.samples[i] = sample;
    }
    return std::nullopt;
}

// ---- OGG Vorbis -----------------------------------------------------------------------

// vorbisfile reads through these so that the file is read once, the same way for both formats.
struct MemoryStream {
    // Borrowed: the bytes must outlive the stream and must not be resized while it is in use.
    const Bytes* bytes;
    // Stays between 0 and the size; StreamRead and StreamSeek both keep it there, and the
    // subtraction in StreamRead relies on it.
    std::size_t pos = 0;
};

// Follows fread: whole items only, and the return value counts items, not bytes. With 10 bytes
// left, a request for 5 items of 4 bytes copies 2 items and moves pos by 8. At the end it returns
// 0.
std::size_t StreamRead(void* ptr, std::size_t size, std::size_t count, void* source) {
    auto* stream = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const std::size_t available = (stream->bytes->size() - stream->pos) / size;
    const std::size_t n = std::min(count, available);
    std::memcpy(ptr, stream->bytes->data() + stream->pos, n * size);
    stream->pos += n * size;
    return n;
}

// Follows fseek: 0 on success, -1 with pos untouched when the target lies outside the bytes. A
// target equal to the size is valid, because vorbisfile finds the length by seeking to the end and
// asking StreamTell.
int StreamSeek(void* source, ogg_int64_t offset, int whence) {
    auto* stream = static_cast<MemoryStream*>(source);
    const auto size = static_cast<ogg_int64_t>(stream->bytes->size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(stream->pos);
    else if (whence == SEEK_END)
        base = size;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > size) return -1;
    stream->pos = static_cast<std::size_t>(target);
    return 0;
}

long StreamTell(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->pos);
}

// Covers the codes from both opening and reading. One that is not listed keeps its number so that
// it can still be looked up.
std::string VorbisProblem(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not a Vorbis stream";
        case OV_EBADHEADER:
            return "bad Vorbis header";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EREAD:
            return "read error";
        case OV_HOLE:
            return "corrupt or missing data";
        case OV_EBADLINK:
            return "corrupt stream link";
        default:
            return "Vorbis decoder error " + std::to_string(code);
    }
}

// Ties the decoder's lifetime to a scope, so each early return in DecodeOgg releases it. ov_clear
// is called only after a successful open, since vorbisfile cleans up after a failed one itself.
// Copying is deleted because the library holds the address of stream_ from Open() onwards.
class VorbisFile {
public:
    explicit VorbisFile(const Bytes& bytes) : stream_{&bytes} {}
    ~VorbisFile() {
        if (open_) ov_clear(&file_);
    }
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    // Returns 0 or a negative vorbisfile code that VorbisProblem can put into words.
    int Open() {
        // The close callback is null because the bytes belong to the caller, so there is nothing
        // to close.
        const ov_callbacks callbacks{&StreamRead, &StreamSeek, nullptr, &StreamTell};
        const int result = ov_open_callbacks(&stream_, &file_, nullptr, 0, callbacks);
        open_ = result == 0;
        return result;
    }
    OggVorbis_File* get() { return &file_; }

private:
    MemoryStream stream_;
    OggVorbis_File file_{};
    bool open_ = false;
};

// vorbisfile quietly decodes what it can of a cut file (an Ogg stream can be resumed after
// damage), which would make a truncated clip silently shorter. So the pages must tile the
// file exactly and the last one must end the stream.
std::optional<DecodeError> CheckOggPages(const Bytes& bytes) {
    constexpr std::size_t kHeaderSize = 27;
    constexpr unsigned char kEndOfStream = 0x04;
    std::size_t pos = 0;
    unsigned char lastFlags = 0;
    while (pos < bytes.size()) {
        const std::size_t left = bytes.size() - pos;
        const unsigned char* page = bytes.data() + pos;
        if (left < 4 || std::memcmp(page, "OggS", 4) != 0) {
            return DecodeError{"malformed Ogg page at byte " + std::to_string(pos)};
        }
        // A page is 27 header bytes, a table whose length is in byte 26, and as many body bytes as
        // the table entries add up to: entries 255 and 10 give 27 + 2 + 265 = 294. If the file
        // ends inside the header or the table, the sum is merely a lower bound, yet already larger
        // than what is left, so the check below still catches it.
        std::size_t pageSize = kHeaderSize;
        if (left >= kHeaderSize) {
            pageSize += page[26];
            for (std::size_t i = 0; i < page[26] && kHeaderSize + i < left; ++i) {
                pageSize += page[kHeaderSize + i];
            }
        }
        if (pageSize > left) {
            return DecodeError{"truncated: the Ogg page at byte " + std::to_string(pos) +
                               " needs at least " + Count(pageSize, "byte") + " but only " +
                               std::to_string(left) + " remain"};
        }
        // Byte 5 is readable because the page was just found to fit. Each page overwrites the
        // value, which leaves the last page's flags for the test after the loop.
        lastFlags = page[5];
        pos += pageSize;
    }
    if (!(lastFlags & kEndOfStream)) {
        return DecodeError{"truncated: the last Ogg page does not end the stream"};
    }
    return std::nullopt;
}

// Settles rate, channels and length by one of two routes, then holds both to the same limits
// before a sample is stored. A header read returns at that point with out.samples empty; a full
// read must go on to produce exactly the declared length.
std::optional<DecodeError> DecodeOgg(const Bytes& bytes, Decoded& out, Read read) {
    if (auto error = CheckOggPages(bytes)) return error;
    // A plain file's header is read from the stream itself; vorbisfile opens the rest, and
    // every file that is decoded.
    std::optional<OggVorbisHeader> plain;
    if (read == Read::Header) plain = ReadOggVorbisHeader(bytes.data(), bytes.size());
    // Constructing it opens nothing. When the plain header is enough, the decoder is never set up
    // and the destructor has nothing to clear.
    VorbisFile vorbis(bytes);
    long rate = 0;
    int channels = 0;
    ogg_int64_t total = 0;
    if (plain) {
        rate = plain->sampleRate;
        channels = plain->channels;
        total = plain->frames;
    } else {
        if (const int result = vorbis.Open(); result != 0) {
            return DecodeError{"cannot open Ogg Vorbis stream: " + VorbisProblem(result)};
        }
        const vorbis_info* info = ov_info(vorbis.get(), 0);
        if (!info) return DecodeError{"no Vorbis stream information"};
        // Chained streams are radio-style concatenations; our clips are single streams, and
        // vorbisfile does not reliably decode every link of one.
        if (ov_streams(vorbis.get()) != 1)
            return DecodeError{"chained Ogg streams are not supported"};
        rate = info->rate;
        channels = info->channels;
        total = ov_pcm_total(vorbis.get(), -1);
    }
    if (channels < 1 || channels > AudioClip::kMaxChannels) {
        return DecodeError{"unsupported channel count " + std::to_string(channels) +
                           " (only mono and stereo)"};
    }
    if (rate < AudioClip::kMinSampleRate || rate > AudioClip::kMaxSampleRate) {
        return DecodeError{"sample rate " + std::to_string(rate) + " Hz is out of range"};
    }
    // ov_pcm_total answers with a negative code when it cannot tell. That must be caught before
    // the casts to unsigned below, which would turn it into a huge count.
    if (total < 0) return DecodeError{"cannot determine the stream length"};
    // The length comes from the last page's granule position, a number anyone can write.
    // A Vorbis packet of at least one byte gives at most 4096 frames, so a file cannot hold
    // more than that per byte; and no clip may be longer than the sample budget.
    const auto fileFrames = static_cast<ogg_int64_t>(bytes.size()) * 4096;
    // The budget is divided by channels instead of multiplying total, which could overflow for an
    // absurd declared length. By the first limit, a file of 100 bytes may declare at most 409600
    // frames.
    if (total > fileFrames || total > AudioClip::kMaxSamples / channels) {
        return DecodeError{"the stream declares " +
                           Count(static_cast<std::uint64_t>(total), "frame") + ", more than " +
                           (total > fileFrames
                                ? "a file of " + Count(bytes.size(), "byte") + " can hold"
                                : "the " + std::to_string(AudioClip::kMaxSamples) +
                                      " samples a clip may have")};
    }

    out.sampleRate = static_cast<int>(rate);
    out.channels = channels;
    out.frames = static_cast<std::int64_t>(total);
    if (read == Read::Header) return std::nullopt;
    OggVorbis_File* vf = vorbis.get();
    // The limits above bound this allocation, so a forged length cannot ask for more than
    // kMaxSamples values.
    out.samples.reserve(static_cast<std::size_t>(total) * channels);
    std::int64_t frames = 0;
    for (;;) {
        float** pcm = nullptr;
        int link = 0;
        // Gives at most 4096 frames per call and often fewer, so a short result does not mean the
        // end; only 0 does. A negative code such as OV_HOLE could be skipped over, but here it
        // fails the whole clip, because a gap would shorten it.
        const long n = ov_read_float(vf, &pcm, 4096, &link);
        if (n == 0) break;
        if (n < 0) {
            return DecodeError{VorbisProblem(static_cast<int>(n)) + " after " +
                               Count(static_cast<std::uint64_t>(frames), "frame")};
        }
        // Never more than declared: the buffer was sized from it.
        if (frames + n > total) {
            return DecodeError{"the stream declares " +
                               Count(static_cast<std::uint64_t>(total), "frame") +
                               " but holds more"};
        }
        // The decoder hands out one array per channel in memory of its own that the next read may
        // reuse. The samples are therefore copied at once and interleaved: L0 R0 L1 R1.
        for (long i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) out.samples.push_back(pcm[c][i]);
        }
        frames += n;
    }
    // Too few frames fail just as too many do: a header read reports total as the clip's length,
    // and the decoded samples have to agree with it.
    if (frames != total) {
        return DecodeError{"the stream declares " +
                           Count(static_cast<std::uint64_t>(total), "frame") + " but " +
                           std::to_string(frames) + " could be decoded"};
    }
    return std::nullopt;
}

// Reads a regular file of at most kMaxFileBytes; never waits on a FIFO or reads a device.
std::optional<DecodeError> ReadFile(const std::string& path, Bytes& bytes) {
    // The file's type is unknown until it is open, and opening a FIFO without a writer would
    // block; O_NONBLOCK prevents that. O_CLOEXEC keeps the descriptor out of programs started
    // meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return DecodeError{std::string("cannot open file: ") + std::strerror(errno)};
    // Closes the descriptor on each of the returns below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks the open descriptor, not the path, so the type and size belong to the very file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0)
        return DecodeError{std::string("read error: ") + std::strerror(errno)};
    if (S_ISDIR(info.st_mode)) return DecodeError{"is a directory"};
    if (!S_ISREG(info.st_mode)) return DecodeError{"is not a regular file"};
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > AudioClip::kMaxFileBytes) {
        return DecodeError{"the file is " + Count(size, "byte") + ", more than the " +
                           std::to_string(AudioClip::kMaxFileBytes >> 20) + " MB allowed"};
    }
    bytes.resize(size);
    std::size_t got = 0;
    // A read may deliver less than asked, so it continues from got, and one interrupted by a
    // signal is repeated. A result of 0 before size bytes means the file shrank after fstat and is
    // an error, not a shorter clip. Bytes appended after fstat are not read.
    while (got < size) {
        const ssize_t n = ::read(fd, bytes.data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return DecodeError{"read error"};
        got += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

// Throws, because bad arguments are a mistake in the calling code, whereas a bad file is reported
// through an error string. Decoded files have already met the same limits. The channel check has
// to come first, since the remainder below would otherwise divide by zero.
void Validate(int sampleRate, int channels, std::size_t sampleCount) {
    if (channels < 1 || channels > AudioClip::kMaxChannels) {
        throw std::invalid_argument("AudioClip: channel count " + std::to_string(channels) +
                                    " is not 1 or 2");
    }
    if (sampleRate < AudioClip::kMinSampleRate || sampleRate > AudioClip::kMaxSampleRate) {
        throw std::invalid_argument("AudioClip: sample rate " + std::to_string(sampleRate) +
                                    " Hz is out of range");
    }
    if (sampleCount % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("AudioClip: " + std::to_string(sampleCount) +
                                    " samples are not a whole number of " +
                                    std::to_string(channels) + "-channel frames");
    }
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels) {
    // Runs before the division below, and the size is used before samples is moved away. Six
    // stereo samples give 3 frames.
    Validate(sampleRate, channels, samples.size());
    frameCount_ = static_cast<std::int64_t>(samples.size() / channels);
    samples_ = std::move(samples);
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate,
                                                        int channels, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, channels,
                                             std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, double seconds, int sampleRate,
                                                   int channels) {
    // Written as a negated comparison so that NaN, for which every ordering comparison is false,
    // is refused too.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        throw std::invalid_argument("AudioClip: length " + std::to_string(seconds) +
                                    " s is not a finite non-negative number");
    }
    // Checked ahead of FromSamples because the sizes below depend on both values: a negative
    // channel count would become an enormous vector length before the constructor could refuse it.
    Validate(sampleRate, channels, 0);
    // Rounds to the nearest frame: 0.5 s at 44100 Hz gives 22050.
    const auto frames = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    return FromSamples(std::move(name), sampleRate, channels,
                       std::vector<float>(frames * channels, 0.0f));
}

namespace {

// Decides by content and ignores the file's extension. The length tests keep memcmp from reading
// past inputs shorter than four bytes.
std::optional<DecodeError> DecodeBytes(const Bytes& bytes, Decoded& decoded, Read read) {
    if (bytes.empty()) return DecodeError{"file is empty"};
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        return DecodeWav(bytes, decoded, read);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return DecodeOgg(bytes, decoded, read);
    return DecodeError{"unrecognised audio format (expected WAV or OGG Vorbis)"};
}

// Loads the complete file even for a header read, because the decoders check chunk and page sizes
// right up to its end. The raw bytes are released on return; what decoded holds does not refer to
// them.
std::optional<DecodeError> ReadClip(const std::string& path, Decoded& decoded, Read read) {
    Bytes bytes;
    if (auto failure = ReadFile(path, bytes)) return failure;
    return DecodeBytes(bytes, decoded, read);
}

}  // namespace

// On failure returns null and, if error is given, stores the bare problem without the clip's name.
// On success error is emptied, so a message from an earlier call does not linger.
std::shared_ptr<const AudioClip> AudioClip::LoadFromMemory(std::string name,
                                                           std::string_view bytes,
                                                           std::string* error) {
    Decoded decoded;
    const Bytes copy(bytes.begin(), bytes.end());
    if (auto failure = DecodeBytes(copy, decoded, Read::Whole)) {
        if (error) *error = failure->problem;
        return nullptr;
    }
    if (error) error->clear();
    return FromSamples(std::move(name), decoded.sampleRate, decoded.channels,
                       std::move(decoded.samples));
}

// What a clip needs to fetch its samples later. A clip without one has its samples complete from
// construction. There are two once-flags because header and samples are read at different times,
// and a clip may be opened without ever being decoded.
struct AudioClip::Lazy {
    // The path as given; it is opened again at each late step, so the file has to stay in place.
    std::string file;
    FileCheck check;  // a deferred clip's, passed before its header is read
    std::once_flag opened;  // a deferred clip's header
    bool broken = false;    // its header did not read: silent, of no length
    std::once_flag once;
    // Set after samples_ has its final content. The release store pairs with the acquire load in
    // isDecoded(), so a thread that sees true may read the samples.
    std::atomic<bool> decoded{false};
};

// Decodes everything now and sets up no Lazy, so the clip no longer depends on the file once this
// returns.
std::shared_ptr<const AudioClip> AudioClip::LoadFromFile(const std::string& file,
                                                         std::string* error) {
    Decoded decoded;
    if (auto failure = ReadClip(file, decoded, Read::Whole)) {
        if (error) *error = file + ": " + failure->problem;
        return nullptr;
    }
    if (error) error->clear();
    return FromSamples(std::string(FileStem(file)), decoded.sampleRate, decoded.channels,
                       std::move(decoded.samples));
}

// Reads the file now for its header and again at the first samples() call, so memory for the
// samples is not taken until they are wanted.
std::shared_ptr<const AudioClip> AudioClip::OpenFile(const std::string& file,
                                                     std::string* error) {
    Decoded decoded;
    if (auto failure = ReadClip(file, decoded, Read::Header)) {
        if (error) *error = file + ": " + failure->problem;
        return nullptr;
    }
    if (error) error->clear();
    auto clip = std::make_shared<AudioClip>(Passkey{}, std::string(FileStem(file)),
                                            decoded.sampleRate, decoded.channels, decoded.frames);
    // Set before the clip is handed out as const, because samples() takes a null lazy_ to mean
    // that samples_ is already complete.
    clip->lazy_ = std::make_unique<Lazy>();
    clip->lazy_->file = file;
    return clip;
}

// For callers that already hold the file's contents. The bytes serve for the header alone and are
// not kept; samples() later goes back to the path in file, which must then hold the same rate,
// channel count and length.
std::shared_ptr<const AudioClip> AudioClip::OpenRead(const std::string& file,
                                                     std::string_view bytes,
                                                     std::string* error) {
    Decoded decoded;
    if (auto failure = DecodeBytes(Bytes(bytes.begin(), bytes.end()), decoded, Read::Header)) {
        if (error) *error = file + ": " + failure->problem;
        return nullptr;
    }
    if (error) error->clear();
    return OpenChecked(file, decoded.sampleRate, decoded.channels, decoded.frames);
}

// Takes the three numbers as given and does not touch the file. A wrong one shows up at the first
// samples() call, which finds the mismatch, logs it and gives silence of the length passed here.
std::shared_ptr<const AudioClip> AudioClip::OpenChecked(const std::string& file, int sampleRate,
                                                        int channels, std::int64_t frames) {
    auto clip = std::make_shared<AudioClip>(Passkey{}, std::string(FileStem(file)), sampleRate,
                                            channels, frames);
    clip->lazy_ = std::make_unique<Lazy>();
    clip->lazy_->file = file;
    return clip;
}

// Touches no file, so a missing or broken one goes unnoticed here and there is no error to return.
// The zeros hold until Open() fills in the real rate, channel count and length.
std::shared_ptr<const AudioClip> AudioClip::DeferFile(const std::string& file, FileCheck check) {
    auto clip = std::make_shared<AudioClip>(Passkey{}, std::string(FileStem(file)), 0, 0, 0);
    clip->lazy_ = std::make_unique<Lazy>();
    clip->lazy_->file = file;
    clip->lazy_->check = std::move(check);
    // Marks the header as still to be read; Open() sets the flag again once the header's values
    // are in place.
    clip->headerRead_.store(false, std::memory_order_release);
    return clip;
}

// Reads a deferred header at most once. Callers arriving meanwhile wait in call_once and then see
// the same outcome. Returns false when the header could not be read, and a later call does not try
// again.
bool AudioClip::Open() const {
    if (!isOpened()) {
        std::call_once(lazy_->opened, [this] {
            Decoded decoded;
            std::optional<DecodeError> failure;
            // The check runs first, so a clip it refuses is never read; its reason goes into the
            // log through why.
            if (std::string why; lazy_->check && !lazy_->check(why))
                failure = DecodeError{why};
            else
                failure = ReadClip(lazy_->file, decoded, Read::Header);
            if (failure) {
                Log::Error("Audio clip " + lazy_->file + " plays silent: " +
                           failure->problem);
                lazy_->broken = true;
                // Drops whatever a failed decoder left behind. 44100 Hz and one channel make a
                // valid format, so code dividing by either does not meet a zero, while the frame
                // count stays 0.
                decoded = {};
                decoded.sampleRate = 44100;
                decoded.channels = 1;
            }
            // These go in before the release store below, so a thread that reads the flag with
            // acquire and finds it true also finds them set.
            sampleRate_ = decoded.sampleRate;
            channels_ = decoded.channels;
            frameCount_ = decoded.frames;
            headerRead_.store(true, std::memory_order_release);
        });
    }
    return !lazy_ || !lazy_->broken;
}

// For clips whose samples come later. It skips Validate, which would throw on the zeros that a
// deferred clip starts with.
AudioClip::AudioClip(Passkey, std::string name, int sampleRate, int channels,
                     std::int64_t frames)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frameCount_(frames) {}

// Defined here because destroying lazy_ needs the complete Lazy type.
AudioClip::~AudioClip() = default;

// The first call on a lazy clip blocks while the whole file is read and decoded; later calls
// return the same vector. Open() has to come first, as the decoded result is compared with the
// values it fills in.
const std::vector<float>& AudioClip::samples() const {
    if (!lazy_) return samples_;
    if (!Open()) {
        // Without this, isDecoded() would stay false for good on a clip that has nothing to
        // decode.
        lazy_->decoded.store(true, std::memory_order_release);
        return samples_;  // no length, nothing to decode
    }
    std::call_once(lazy_->once, [this] {
        Decoded decoded;
        auto failure = ReadClip(lazy_->file, decoded, Read::Whole);
        // The length may already have been used for timing, so a file that decodes well but no
        // longer matches its header counts as a failure.
        if (!failure && (decoded.sampleRate != sampleRate_ || decoded.channels != channels_ ||
                         decoded.frames != frameCount_))
            failure = DecodeError{"the file changed since it was loaded"};
        if (failure) {
            // Keep the length the game already waits for; play silence.
            Log::Error("Audio clip " + lazy_->file + " plays silent: " +
                       failure->problem);
            // Fills the promised length exactly: 2 s of stereo at 44100 Hz are 88200 frames, so
            // 176400 zeros.
            samples_.assign(static_cast<std::size_t>(frameCount_) *
                                static_cast<std::size_t>(channels_),
                            0.0f);
        } else {
            samples_ = std::move(decoded.samples);
        }
        lazy_->decoded.store(true, std::memory_order_release);
    });
    return samples_;
}

// Does not start or wait for a decode, so it can be polled before calling samples(). It is also
// true for a clip that ended up silent, since no work is left to do.
bool AudioClip::isDecoded() const {
    return !lazy_ || lazy_->decoded.load(std::memory_order_acquire);
}

}  // namespace engine
