#include "engine/audio/OggVorbisHeader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kPageHeader = 27;
constexpr unsigned char kContinued = 0x01, kFirstPage = 0x02, kLastPage = 0x04;

std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::int64_t Le64(const unsigned char* p) {
    return static_cast<std::int64_t>(Le32(p) | static_cast<std::uint64_t>(Le32(p + 4)) << 32);
}

// Ogg's page checksum: CRC-32, polynomial 0x04c11db7, not reflected, over the page with its
// checksum field zeroed. Eight tables let it take eight bytes a step: table k holds each
// byte's remainder followed by k zero bytes.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr CrcTables MakeCrcTables() {
    CrcTables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t crc = i << 24;
        for (int k = 0; k < 8; ++k) crc = (crc << 1) ^ ((crc & 0x80000000u) ? 0x04c11db7u : 0);
        t[0][i] = crc;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (std::size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
    return t;
}
constexpr CrcTables kCrc = MakeCrcTables();

std::uint32_t Crc(std::uint32_t crc, const unsigned char* data, std::size_t size) {
    for (; size >= 8; data += 8, size -= 8) {
        const std::uint32_t high =
            crc ^ (std::uint32_t{data[0]} << 24 | std::uint32_t{data[1]} << 16 |
                   std::uint32_t{data[2]} << 8 | data[3]);
        crc = kCrc[7][high >> 24] ^ kCrc[6][(high >> 16) & 0xff] ^ kCrc[5][(high >> 8) & 0xff] ^
              kCrc[4][high & 0xff] ^ kCrc[3][data[4]] ^ kCrc[2][data[5]] ^ kCrc[1][data[6]] ^
              kCrc[0][data[7]];
    }
    for (; size > 0; ++data, --size) crc = (crc << 8) ^ kCrc[0][(crc >> 24) ^ *data];
    return crc;
}

struct Page {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    unsigned char flags = 0;
    std::int64_t granule = 0;
    std::uint32_t serial = 0, sequence = 0;
    int segments = 0;
    const unsigned char* lacing = nullptr;
    const unsigned char* body = nullptr;
};

bool ChecksumHolds(const Page& page) {
    static constexpr unsigned char kZeros[4] = {};
    std::uint32_t crc = Crc(0, page.data, 22);
    crc = Crc(crc, kZeros, 4);
    crc = Crc(crc, page.data + 26, page.size - 26);
    return crc == Le32(page.data + 22);
}

int ILog(std::uint32_t v) {
    return static_cast<int>(std::bit_width(v));
}

// A sparse codebook gives each entry a flag bit, followed by five bits of length when set.
// For every twelve bits: how many whole entries they hold, and in how many bits.
struct SparseStep {
    std::uint8_t entries = 0, bits = 0;
};
constexpr std::array<SparseStep, 4096> MakeSparseSteps() {
    std::array<SparseStep, 4096> steps{};
    for (unsigned v = 0; v < 4096; ++v) {
        unsigned used = 0, entries = 0;
        for (;;) {
            const unsigned size = ((v >> used) & 1) ? 6 : 1;
            if (used + size > 12) break;
            used += size;
            ++entries;
        }
        steps[v] = {static_cast<std::uint8_t>(entries), static_cast<std::uint8_t>(used)};
    }
    return steps;
}
constexpr std::array<SparseStep, 4096> kSparseSteps = MakeSparseSteps();

// Vorbis headers are bit fields packed from the low bit of each byte up. A read past the end
// fails the reader for good and gives 0.
class Bits {
public:
    Bits(const unsigned char* data, std::size_t size) : data_(data), size_(size), bits_(size * 8) {}

    std::uint32_t Read(int n) {  // at most 32 bits
        if (n == 0 || failed_) return 0;
        if (bits_ - pos_ < static_cast<std::uint64_t>(n)) {
            failed_ = true;
            return 0;
        }
        const std::uint64_t window = Window(static_cast<std::size_t>(pos_ >> 3));
        const int shift = static_cast<int>(pos_ & 7);
        pos_ += static_cast<std::uint64_t>(n);
        return static_cast<std::uint32_t>((window >> shift) & ((std::uint64_t{1} << n) - 1));
    }
    void Skip(std::uint64_t n) {
        if (failed_ || bits_ - pos_ < n)
            failed_ = true;
        else
            pos_ += n;
    }
    // The lengths of a sparse codebook: per entry a flag, and five bits of length when set.
    void SkipSparseLengths(std::uint32_t entries) {
        std::uint64_t pos = pos_;
        std::uint32_t i = 0;
        while (i < entries && pos < bits_) {
            // 57 bits or more from the window, taken twelve at a time while whole entries
            // fit, then one entry at a time.
            std::uint64_t window = Window(static_cast<std::size_t>(pos >> 3)) >> (pos & 7);
            for (int used = 0; used <= 45 && i < entries;) {
                const SparseStep step = kSparseSteps[window & 0xfff];
                if (step.entries > entries - i) {
                    const int bits = (window & 1) ? 6 : 1;
                    window >>= bits;
                    used += bits;
                    pos += static_cast<std::uint64_t>(bits);
                    ++i;
                    continue;
                }
                i += step.entries;
                window >>= step.bits;
                used += step.bits;
                pos += step.bits;
            }
        }
        if (i < entries || pos > bits_)
            failed_ = true;
        else
            pos_ = pos;
    }
    bool ok() const { return !failed_; }

private:
    // The eight bytes from `byte` on as one number, the first the lowest; zeros past the end.
    std::uint64_t Window(std::size_t byte) const {
        std::uint64_t window = 0;
        if (size_ - byte >= 8) {
            std::memcpy(&window, data_ + byte, 8);
            if constexpr (std::endian::native == std::endian::big) {
                std::uint64_t swapped = 0;
                for (int i = 0; i < 8; ++i) swapped = swapped << 8 | ((window >> (8 * i)) & 0xff);
                window = swapped;
            }
            return window;
        }
        for (std::size_t i = byte; i < size_; ++i)
            window |= std::uint64_t{data_[i]} << (8 * (i - byte));
        return window;
    }

    const unsigned char* data_;
    std::size_t size_;
    std::uint64_t bits_, pos_ = 0;
    bool failed_ = false;
};

// The largest r with r^dimensions <= entries: the values of a lattice lookup table.
std::uint64_t LatticeValues(std::uint32_t entries, std::uint32_t dimensions) {
    auto fits = [&](std::uint64_t r) {
        if (r <= 1) return true;
        std::uint64_t power = 1;
        for (std::uint32_t d = 0; d < dimensions; ++d) {
            power *= r;
            if (power > entries) return false;
        }
        return true;
    };
    std::uint64_t low = 1, high = entries;  // fits(low) holds
    while (low < high) {
        const std::uint64_t mid = low + (high - low + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

bool SkipCodebook(Bits& b) {
    if (b.Read(24) != 0x564342) return false;
    const std::uint32_t dimensions = b.Read(16), entries = b.Read(24);
    if (!b.ok() || dimensions == 0 || entries == 0 || ILog(dimensions) + ILog(entries) > 24)
        return false;
    if (b.Read(1)) {  // ordered: runs of entries of each length
        std::uint32_t length = b.Read(5) + 1;
        for (std::uint32_t i = 0; i < entries && b.ok(); ++length) {
            const std::uint32_t run = b.Read(ILog(entries - i));
            if (length > 32 || run > entries - i) return false;
            i += run;
        }
    } else if (b.Read(1)) {  // sparse: a flag per entry, then its length if used
        b.SkipSparseLengths(entries);
    } else {
        b.Skip(std::uint64_t{entries} * 5);
    }
    const std::uint32_t lookup = b.Read(4);
    if (lookup == 1 || lookup == 2) {
        b.Skip(64);  // minimum and delta
        const std::uint32_t valueBits = b.Read(4) + 1;
        b.Skip(1);
        const std::uint64_t values =
            lookup == 1 ? LatticeValues(entries, dimensions) : std::uint64_t{entries} * dimensions;
        b.Skip(values * valueBits);
    } else if (lookup != 0) {
        return false;
    }
    return b.ok();
}

bool SkipFloors(Bits& b, std::uint32_t books, std::uint32_t& floors) {
    floors = b.Read(6) + 1;
    for (std::uint32_t f = 0; f < floors && b.ok(); ++f) {
        const std::uint32_t type = b.Read(16);
        if (type == 0) {
            b.Skip(8 + 16 + 16 + 6 + 8);  // order, rate, bark map size, amplitude bits, offset
            const std::uint32_t count = b.Read(4) + 1;
            for (std::uint32_t i = 0; i < count; ++i)
                if (b.Read(8) >= books) return false;
        } else if (type == 1) {
            const std::uint32_t partitions = b.Read(5);
            std::array<std::uint32_t, 32> classOf{};
            std::uint32_t classes = 0;
            for (std::uint32_t p = 0; p < partitions; ++p) {
                classOf[p] = b.Read(4);
                classes = std::max(classes, classOf[p] + 1);
            }
            std::array<std::uint32_t, 16> dimensions{};
            for (std::uint32_t c = 0; c < classes; ++c) {
                dimensions[c] = b.Read(3) + 1;
                const std::uint32_t subclasses = b.Read(2);
                if (subclasses && b.Read(8) >= books) return false;
                for (std::uint32_t s = 0; s < (1u << subclasses); ++s)
                    if (b.Read(8) > books) return false;  // a book plus one; 0 for none
            }
            b.Skip(2);  // multiplier
            const std::uint32_t rangeBits = b.Read(4);
            std::uint64_t points = 0;
            for (std::uint32_t p = 0; p < partitions; ++p) points += dimensions[classOf[p]];
            b.Skip(points * rangeBits);
        } else {
            return false;
        }
    }
    return b.ok();
}

bool SkipResidues(Bits& b, std::uint32_t books, std::uint32_t& residues) {
    residues = b.Read(6) + 1;
    for (std::uint32_t r = 0; r < residues && b.ok(); ++r) {
        if (b.Read(16) > 2) return false;
        b.Skip(24 + 24 + 24);  // begin, end, partition size
        const std::uint32_t classifications = b.Read(6) + 1;
        if (b.Read(8) >= books) return false;
        int cascades = 0;
        for (std::uint32_t c = 0; c < classifications; ++c) {
            std::uint32_t cascade = b.Read(3);
            if (b.Read(1)) cascade |= b.Read(5) << 3;
            cascades += std::popcount(cascade);
        }
        for (int i = 0; i < cascades; ++i)
            if (b.Read(8) >= books) return false;
    }
    return b.ok();
}

bool SkipMappings(Bits& b, int channels, std::uint32_t floors, std::uint32_t residues,
                  std::uint32_t& mappings) {
    mappings = b.Read(6) + 1;
    for (std::uint32_t m = 0; m < mappings && b.ok(); ++m) {
        if (b.Read(16) != 0) return false;
        const std::uint32_t submaps = b.Read(1) ? b.Read(4) + 1 : 1;
        if (b.Read(1)) {
            const std::uint32_t steps = b.Read(8) + 1;
            const int bits = ILog(static_cast<std::uint32_t>(channels - 1));
            for (std::uint32_t s = 0; s < steps; ++s) {
                const std::uint32_t magnitude = b.Read(bits), angle = b.Read(bits);
                if (magnitude == angle || magnitude >= static_cast<std::uint32_t>(channels) ||
                    angle >= static_cast<std::uint32_t>(channels))
                    return false;
            }
        }
        if (b.Read(2) != 0) return false;
        if (submaps > 1)
            for (int c = 0; c < channels; ++c)
                if (b.Read(4) >= submaps) return false;
        for (std::uint32_t s = 0; s < submaps; ++s) {
            b.Skip(8);
            if (b.Read(8) >= floors || b.Read(8) >= residues) return false;
        }
    }
    return b.ok();
}

// Walks the setup header as far as its modes, and gives whether each uses the long block.
bool ReadModes(const std::vector<unsigned char>& packet, int channels,
               std::vector<bool>& longBlock) {
    if (packet.size() < 7 || packet[0] != 5 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0)
        return false;
    Bits b(packet.data() + 7, packet.size() - 7);
    const std::uint32_t books = b.Read(8) + 1;
    for (std::uint32_t i = 0; i < books; ++i)
        if (!SkipCodebook(b)) return false;
    const std::uint32_t transforms = b.Read(6) + 1;  // placeholders, all zero
    for (std::uint32_t i = 0; i < transforms; ++i)
        if (b.Read(16) != 0) return false;
    std::uint32_t floors = 0, residues = 0, mappings = 0;
    if (!SkipFloors(b, books, floors) || !SkipResidues(b, books, residues) ||
        !SkipMappings(b, channels, floors, residues, mappings))
        return false;
    const std::uint32_t modes = b.Read(6) + 1;
    longBlock.clear();
    for (std::uint32_t i = 0; i < modes; ++i) {
        longBlock.push_back(b.Read(1) != 0);
        if (b.Read(16) != 0 || b.Read(16) != 0 || b.Read(8) >= mappings) return false;
    }
    return b.Read(1) == 1 && b.ok();  // the framing bit
}

// The clips of a pack come from one encoder at a few settings, and their setup headers are
// the same bytes file after file: walking one costs far more than comparing it with those
// walked last, so the modes of the last few are kept per thread with their bytes.
bool ReadModesOnce(const std::vector<unsigned char>& packet, int channels,
                   std::vector<bool>& longBlock) {
    struct Walked {
        std::vector<unsigned char> packet;
        int channels = 0;
        std::vector<bool> longBlock;
    };
    thread_local std::array<Walked, 4> walked;
    thread_local std::size_t next = 0;
    for (const Walked& w : walked) {
        if (w.channels == channels && w.packet == packet) {
            longBlock = w.longBlock;
            return true;
        }
    }
    if (!ReadModes(packet, channels, longBlock)) return false;
    walked[next] = {packet, channels, longBlock};
    next = (next + 1) % walked.size();
    return true;
}

bool IsVorbisPacket(const std::vector<unsigned char>& packet, unsigned char type) {
    return packet.size() >= 7 && packet[0] == type &&
           std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

bool CommentsHold(const std::vector<unsigned char>& packet) {
    if (!IsVorbisPacket(packet, 3)) return false;
    std::size_t pos = 7;
    auto take = [&](std::uint64_t n) {
        if (packet.size() - pos < n) return false;
        pos += static_cast<std::size_t>(n);
        return true;
    };
    auto length = [&](std::uint64_t& n) {
        if (packet.size() - pos < 4) return false;
        n = Le32(packet.data() + pos);
        pos += 4;
        return true;
    };
    std::uint64_t vendor = 0, comments = 0;
    if (!length(vendor) || !take(vendor) || !length(comments)) return false;
    for (std::uint64_t i = 0; i < comments; ++i) {
        std::uint64_t n = 0;
        if (!length(n) || !take(n)) return false;
    }
    return pos < packet.size() && (packet[pos] & 1);  // the framing bit
}

}  // namespace

std::optional<OggVorbisHeader> ReadOggVorbisHeader(const unsigned char* bytes, std::size_t size) {
    std::vector<Page> pages;
    for (std::size_t pos = 0; pos < size;) {
        if (size - pos < kPageHeader) return std::nullopt;
        Page page;
        page.data = bytes + pos;
        page.segments = page.data[26];
        if (size - pos < kPageHeader + static_cast<std::size_t>(page.segments)) return std::nullopt;
        page.lacing = page.data + kPageHeader;
        page.body = page.lacing + page.segments;
        page.size = kPageHeader + static_cast<std::size_t>(page.segments);
        for (int i = 0; i < page.segments; ++i) page.size += page.lacing[i];
        if (size - pos < page.size || std::memcmp(page.data, "OggS", 4) != 0 || page.data[4] != 0)
            return std::nullopt;
        page.flags = page.data[5];
        page.granule = Le64(page.data + 6);
        page.serial = Le32(page.data + 14);
        page.sequence = Le32(page.data + 18);
        pos += page.size;
        pages.push_back(page);
    }
    if (pages.empty()) return std::nullopt;
    // One stream, its pages in order, begun and ended once, and no packet lost between pages.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Page& page = pages[i];
        const bool pending = i > 0 && pages[i - 1].segments > 0 &&
                             pages[i - 1].lacing[pages[i - 1].segments - 1] == 255;
        if (page.serial != pages[0].serial || page.sequence != i ||
            ((page.flags & kFirstPage) != 0) != (i == 0) ||
            ((page.flags & kLastPage) != 0) != (i + 1 == pages.size()) ||
            ((page.flags & kContinued) != 0) != pending)
            return std::nullopt;
    }

    OggVorbisHeader header;
    std::vector<unsigned char> packet, headers[3];
    int headersRead = 0;
    std::size_t setupPage = 0;
    std::vector<bool> longBlock;
    int modeBits = 0, shortSize = 0, longSize = 0;
    long lastBlock = -1;
    std::int64_t accumulated = 0, pcmOffset = -1;
    // Audio packets need only their first byte (type and mode) and whether they are empty.
    int audioFirst = -1;
    bool lastChecked = false;
    for (std::size_t p = 0; p < pages.size() && pcmOffset < 0; ++p) {
        const Page& page = pages[p];
        if (!ChecksumHolds(page)) return std::nullopt;
        lastChecked = p + 1 == pages.size();
        const unsigned char* body = page.body;
        for (int s = 0; s < page.segments; ++s) {
            const unsigned char length = page.lacing[s];
            if (headersRead < 3) {
                packet.insert(packet.end(), body, body + length);
            } else if (audioFirst < 0 && length > 0) {
                audioFirst = body[0];
            }
            body += length;
            if (length == 255) continue;
            if (headersRead < 3) {
                headers[headersRead] = std::move(packet);
                packet.clear();
                if (headersRead == 0) {
                    // The identification header, alone in its packet on the first page.
                    const auto& id = headers[0];
                    if (p != 0 || !IsVorbisPacket(id, 1) || id.size() < 30 || Le32(&id[7]) != 0)
                        return std::nullopt;
                    header.channels = id[11];
                    const std::uint32_t rate = Le32(&id[12]);
                    shortSize = 1 << (id[28] & 15);
                    longSize = 1 << (id[28] >> 4);
                    if (header.channels < 1 || rate < 1 || rate > 0x7fffffff || shortSize < 64 ||
                        longSize < shortSize || longSize > 8192 || !(id[29] & 1))
                        return std::nullopt;
                    header.sampleRate = static_cast<int>(rate);
                } else if (headersRead == 1) {
                    if (!CommentsHold(headers[1])) return std::nullopt;
                } else {
                    // Audio starts on a page of its own after the setup header.
                    if (s + 1 != page.segments ||
                        !ReadModesOnce(headers[2], header.channels, longBlock))
                        return std::nullopt;
                    modeBits = ILog(static_cast<std::uint32_t>(longBlock.size() - 1));
                    setupPage = p;
                }
                ++headersRead;
                continue;
            }
            // An audio packet ends: what it adds to the time before the first granule
            // position. Empty, non-audio and unknown-mode packets count for nothing.
            if (audioFirst >= 0 && !(audioFirst & 1)) {
                const auto mode =
                    static_cast<std::size_t>((audioFirst >> 1) & ((1 << modeBits) - 1));
                if (mode < longBlock.size()) {
                    const long block = longBlock[mode] ? longSize : shortSize;
                    if (lastBlock >= 0) accumulated += (lastBlock + block) >> 2;
                    lastBlock = block;
                }
            }
            audioFirst = -1;
        }
        if (headersRead == 3 && p > setupPage && page.granule != -1) {
            // Samples cut from the front of a stream show as a first position lower than
            // its packets add up to; the offset is never negative.
            pcmOffset = std::max<std::int64_t>(0, page.granule - accumulated);
        }
    }
    if (pcmOffset < 0 || (!lastChecked && !ChecksumHolds(pages.back()))) return std::nullopt;
    const std::int64_t end = std::max<std::int64_t>(0, pages.back().granule);
    header.frames = std::max<std::int64_t>(0, end - pcmOffset);
    return header;
}

}  // namespace engine
