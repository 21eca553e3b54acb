#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace sdlfront {

// Where the images and texts of one drawn frame landed, in canvas units (y up): what the
// picture shows, measured in the same frame, for the checks that look at a screen's layout.
// Plain data, no SDL, so that code outside the back end can read it.
struct DrawnLayout {
    struct Element {
        enum class Kind : std::uint8_t { Image, Backdrop, Text };
        Kind kind = Kind::Image;
        engine::Ref<engine::GameObject> object;
        engine::Rect bounds;  // around the drawn rect (turned or scaled as drawn)
        // Images: around the pixels that show (a sprite's transparent margin left out);
        // texts: around the lines as set.
        engine::Rect visible;
        engine::Rect box;  // texts: the rect they are laid out in
        // Images: the rect drawn, in its own space, how that space maps to the canvas and the
        // sprite drawn over the rect (none: a plain colour), to tell which pixels show.
        engine::Rect rect;
        engine::Affine2D toWorld;
        engine::Asset<engine::Sprite> sprite;
    };

    int width = 0, height = 0;  // the output, pixels
    engine::Rect view;          // where the canvas lies on the output, pixels from the lower left
    std::vector<Element> drawn;  // back to front
    bool testCard = false;       // a test advertisement covered everything
};

}  // namespace sdlfront
