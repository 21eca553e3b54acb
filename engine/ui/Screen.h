#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// The window the game is shown in, in pixels, and how the reference canvas (1920 x 1080, see
// RectTransform) lands in it: scaled to fit and centred. Where the proportions differ, the
// strips beside or above and below it are not part of the canvas: the scenery reaches into
// them (the renderer extends backdrops), but every control stays on the canvas. Screen pixels count from the lower-left corner with
// y up, like canvas units.
//
// The size belongs to the current world (the host sets it on start and on every resize; tests
// set what they need). It starts at 1920 x 1080.
class Screen {
public:
    static int width();
    static int height();
    // Sizes below one pixel are refused with an error and change nothing.
    static void SetSize(int width, int height);

    // Screen pixels per canvas unit.
    static float scaleFactor() { return FitScale(width(), height()); }
    // Where the canvas lands, in screen pixels.
    static Rect viewport() { return FitViewport(width(), height()); }
    static Vec2 ScreenToCanvas(Vec2 pixel) { return ToCanvas(pixel, width(), height()); }
    static Vec2 CanvasToScreen(Vec2 point) { return ToScreen(point, width(), height()); }

    // The same for a screen of a given size.
    static float FitScale(int width, int height);
    static Rect FitViewport(int width, int height);
    static Vec2 ToCanvas(Vec2 pixel, int width, int height);
    static Vec2 ToScreen(Vec2 point, int width, int height);
};

}  // namespace engine
