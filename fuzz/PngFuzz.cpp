// Arbitrary bytes as a picture: the PNG reader must refuse what it cannot read, never crash,
// and never allocate more than its limits allow.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/PngReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto image = engine::PngReader::Decode(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (image && image->rgba.size() != std::size_t{image->width} * image->height * 4) __builtin_trap();
    return 0;
}
