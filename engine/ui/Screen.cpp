/*
 * Converts between window pixels and canvas units. The window size is held by the current world's
 * UiSystem, while the fitting and mapping functions use only the size passed to them. Both
 * mappings go through FitViewport, so they agree on scale and margins.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

int Screen::width() {
    return UiSystem::Of(World::Current()).screenWidth();
}

int Screen::height() {
    return UiSystem::Of(World::Current()).screenHeight();
}

void Screen::SetSize(int width, int height) {
    UiSystem::Of(World::Current()).SetScreenSize(width, height);
}

float Screen::FitScale(int width, int height) {
    // The smaller ratio lets the whole canvas fit: 2560 x 1080 gives min(1.333, 1) = 1.
    return std::min(static_cast<float>(width) / RectTransform::kCanvasWidth,
                    static_cast<float>(height) / RectTransform::kCanvasHeight);
}

Rect Screen::FitViewport(int width, int height) {
    const float scale = FitScale(width, height);
    const float w = RectTransform::kCanvasWidth * scale;
    const float h = RectTransform::kCanvasHeight * scale;
    // Splits the leftover evenly: 2560 x 1080 gives {320, 0, 1920, 1080}.
    return {(static_cast<float>(width) - w) / 2, (static_cast<float>(height) - h) / 2, w, h};
}

Vec2 Screen::ToCanvas(Vec2 pixel, int width, int height) {
    const Rect view = FitViewport(width, height);
    // An empty view has scale 0, which the division below cannot take.
    if (view.width <= 0 || view.height <= 0) return {};
    const float scale = view.width / RectTransform::kCanvasWidth;
    return (pixel - view.min()) / scale;
}

Vec2 Screen::ToScreen(Vec2 point, int width, int height) {
    const Rect view = FitViewport(width, height);
    const float scale = view.width / RectTransform::kCanvasWidth;
    return view.min() + point * scale;
}

}  // namespace engine
