/*
 * Sizes an image to its sprite and works out where the sprite is drawn.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // With equal anchors the parent's size adds nothing, so sizeDelta alone is the size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
}

Rect Image::DrawRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    // Empty sizes leave the rect as it is, which also keeps the ratios below from dividing by
    // zero.
    if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || r.width <= 0 ||
        r.height <= 0)
        return r;
    const float spriteRatio =
        static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    const float rectRatio = r.width / r.height;
    // A wider sprite keeps the full width: 200x100 in a 100x100 rect gets height 50, and a pivot.y
    // of 0.5 moves it up 25.
    if (spriteRatio > rectRatio) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * rt->pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * rt->pivot.x;
        r.width = w;
    }
    return r;
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Name("Image");
    t.Field("sprite", &Image::sprite);
    DescribeGraphic(t);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Operation("SetNativeSize", &Image::SetNativeSize);
}

}  // namespace engine
