#include "engine/data/PngReader.h"

#include <png.h>

#include <cstring>

namespace engine {

std::optional<PngReader::Image> PngReader::Decode(std::string_view bytes, std::string& error) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        error = "not a PNG file";
        return std::nullopt;
    }
    // The simplified API keeps libpng's longjmp error handling inside libpng.
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = std::string("bad PNG: ") + png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    const std::string size = std::to_string(png.width) + " x " + std::to_string(png.height);
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        error = "PNG of " + size + " pixels is larger than " + std::to_string(kMaxSide) +
                " on a side";
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    if (const std::size_t decoded = PNG_IMAGE_SIZE(png); decoded > kMaxDecodedBytes) {
        error = "PNG of " + size + " pixels would take " + std::to_string(decoded >> 20) +
                " MB decoded, more than the " + std::to_string(kMaxDecodedBytes >> 20) +
                " MB allowed";
        png_image_free(&png);
        return std::nullopt;
    }
    Image image;
    image.width = png.width;
    image.height = png.height;
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        error = std::string("bad PNG: ") + png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    return image;
}

}  // namespace engine
