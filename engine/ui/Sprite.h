#pragma once

#include <cstdint>
#include <functional>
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
    using Pixels = std::shared_ptr<const std::vector<std::uint8_t>>;
    // width * height RGBA pixels, top row first, when they were given; otherwise null.
    Pixels rgba;
    // Reads the pixels from the file, for a sprite whose rgba is not given. The content loader
    // sets it: only a renderer needs pixels, so it decodes a picture when it first draws it.
    std::function<Pixels(std::string& error)> decode;

    bool hasPixels() const { return FitsSize(rgba); }
    // The pixels, given or decoded now (not kept: a renderer keeps its texture instead);
    // null with `error` set when they cannot be had.
    Pixels ReadPixels(std::string& error) const {
        if (hasPixels()) return rgba;
        if (!decode) {
            error = "it has neither pixels nor a way to read them";
            return nullptr;
        }
        Pixels pixels = decode(error);
        if (pixels && !FitsSize(pixels)) {
            error = "its file no longer has the size it was loaded with";
            return nullptr;
        }
        return pixels;
    }

private:
    bool FitsSize(const Pixels& pixels) const {
        return pixels && width > 0 && height > 0 &&
               pixels->size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

}  // namespace engine
