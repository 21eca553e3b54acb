#pragma once

#include "engine/core/Asset.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A sprite drawn over the object's rect, tinted by its colour. Without a sprite the rect is
// filled with the colour.
class Image : public Graphic {
public:
    Asset<Sprite> sprite;
    bool preserveAspect = false;  // draw the sprite unstretched, inside the rect

    // Makes the rect the sprite's pixel size (anchors collapse to anchorMin, so the size is
    // exactly that). Nothing without a sprite.
    void SetNativeSize();
    // Where the sprite is drawn, in the rect's space: the rect, or with preserveAspect the
    // largest part of it with the sprite's proportions, placed by the pivot.
    Rect DrawRect() const;

    static void Describe(TypeBuilder<Image>& t);
};

}  // namespace engine
