/*
 * Turns PNG bytes held in memory into RGBA pixels, or only into a size, using libpng's simplified
 * API. Both entry points test the signature, let libpng parse the header, then apply the size
 * limits, stopping at the first failure with its reason in `error`. Decoding goes on to allocate
 * and fill the pixels, while the size-only path first walks the chunk list and leaves `rgba`
 * empty.
 */
#include "engine/data/PngReader.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace {

// The picture's size from its header, against the limits: checked before any pixel is
// decoded (or a buffer sized) from it.
bool CheckSize(const png_image& png, std::string& error) {
    const std::string size = std::to_string(png.width) + " x " + std::to_string(png.height);
    if (png.width == 0 || png.height == 0 || png.width > PngReader::kMaxSide ||
        png.height > PngReader::kMaxSide) {
        error = "PNG of " + size + " pixels is larger than " +
                std::to_string(PngReader::kMaxSide) + " on a side";
        return false;
    }
    // The side limit above keeps this product at or below 8192 * 8192 * 4 = 2^28, so it can't
    // overflow. A 4096 x 4096 picture comes to exactly 64 MB and passes.
    const std::size_t decoded = std::size_t{png.width} * png.height * 4;  // as RGBA
    if (decoded > PngReader::kMaxDecodedBytes) {
        error = "PNG of " + size + " pixels would take " + std::to_string(decoded >> 20) +
                " MB decoded, more than the " + std::to_string(PngReader::kMaxDecodedBytes >> 20) +
                " MB allowed";
        return false;
    }
    return true;
}

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool HasSignature(std::string_view bytes, std::string& error) {
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    return true;
}

// Reads the header into `png`; on failure the image is already freed. The simplified API
// keeps libpng's longjmp error handling inside libpng.
bool BeginRead(png_image& png, std::string_view bytes, std::string& error) {
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = std::string("bad PNG: ") + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace

std::optional<PngReader::Image> PngReader::Decode(std::string_view bytes, std::string& error) {
    if (!HasSignature(bytes, error)) return std::nullopt;
    png_image png;
    if (!BeginRead(png, bytes, error)) return std::nullopt;
    if (!CheckSize(png, error)) {
        png_image_free(&png);
        return std::nullopt;
    }
    // Must follow the header read, which stores the file's own format here, and precede
    // PNG_IMAGE_SIZE, which computes the buffer size from it.
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = png.width;
    image.height = png.height;
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means tightly packed rows, matching the buffer's size.
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        error = std::string("bad PNG: ") + png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    return image;
}

std::optional<PngReader::Image> PngReader::ReadHeader(std::string_view bytes, std::string& error) {
    if (!HasSignature(bytes, error)) return std::nullopt;
    // Chunks: 4-byte big-endian length, 4-byte type, data, 4-byte CRC; the last is IEND.
    auto u32 = [&](std::size_t at) {
        // Read as unsigned so that bytes of 0x80 and up aren't sign-extended.
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
               std::uint32_t{p[3]};
    };
    std::size_t pos = sizeof kSignature;
    bool ended = false;
    while (!ended) {
        // `pos` never passes the end, so the subtraction can't wrap. 12 is a chunk without data:
        // length, type and CRC.
        if (bytes.size() - pos < 12) {
            error = "bad PNG: cut off at byte " + std::to_string(bytes.size());
            return std::nullopt;
        }
        const std::uint64_t length = u32(pos);
        // Compared with what remains rather than added to `pos`, so a huge length can't overflow.
        // With 20 bytes left, a length of 8 fits and 9 is refused.
        if (length > bytes.size() - pos - 12) {
            error = "bad PNG: a chunk at byte " + std::to_string(pos) + " runs past the end";
            return std::nullopt;
        }
        ended = bytes.compare(pos + 4, 4, "IEND") == 0;
        pos += 12 + static_cast<std::size_t>(length);
    }
    png_image png;
    if (!BeginRead(png, bytes, error)) return std::nullopt;
    // Freeing releases only libpng's internal state; width and height stay readable in the struct.
    png_image_free(&png);
    if (!CheckSize(png, error)) return std::nullopt;
    Image image;
    image.width = png.width;
    image.height = png.height;
    return image;
}

}  // namespace engine
