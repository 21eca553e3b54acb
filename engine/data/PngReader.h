#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decodes PNG files (any colour type and depth) to 8-bit RGBA, top row first.
class PngReader {
public:
    // Pictures larger than this on either side, or whose decoded pixels would take more than
    // kMaxDecodedBytes, are refused from their header, before any pixel is decoded. The
    // game's largest pictures fill the 1920 x 1080 screen (8 MB decoded).
    static constexpr std::uint32_t kMaxSide = 8192;
    static constexpr std::size_t kMaxDecodedBytes = std::size_t{64} << 20;

    struct Image {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::vector<std::uint8_t> rgba;
    };

    // The picture, or nothing with `error` set ("not a PNG file", libpng's reason).
    static std::optional<Image> Decode(std::string_view bytes, std::string& error);

    // The picture's size without decoding it (an Image with no pixels). Checks the header
    // as Decode does and that the chunks fill the file up to its end chunk, so a cut or
    // padded file is refused here rather than when it is first drawn.
    static std::optional<Image> ReadHeader(std::string_view bytes, std::string& error);
};

}  // namespace engine
