#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A picture for images, held as Asset<Sprite> by every component that shows it. The content
// loader makes it once per file; nothing changes it afterwards.
struct Sprite {
    std::string name;
    std::string path;        // the picture file, relative to the content folder
    std::int32_t width = 0;  // pixels
    std::int32_t height = 0;
    Vec2 pivot{0.5f, 0.5f};  // normalised, (0,0) = lower left
    // width * height RGBA pixels, top row first, when the loader read them; otherwise null and
    // a renderer reads `path` itself.
    std::shared_ptr<const std::vector<std::uint8_t>> rgba;

    bool hasPixels() const {
        return rgba && width > 0 && height > 0 &&
               rgba->size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

}  // namespace engine
