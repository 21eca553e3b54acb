#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "sdl/DrawnLayout.h"

namespace cli {

// What a child or a parent would see as broken in one drawn frame, read from where the
// renderer put each image and text in that very frame. Only the top layer counts: what the
// last backdrop (the screen's background, a mini game's, a modal window's veil) covers is not
// looked at. In it:
//
// - controls: every button with what it carries, the level's item panel with its icons, and
//   every text; the scenery (the picture the items sit in, with its props), the end-of-level
//   objects and a find's popup are not controls;
// - a control must not cover an item to find, nor another control (a button's own label and
//   the panel's icons sit on their parents, which is what they are for);
// - every control stays inside the safe area: the 1920 x 1080 reference canvas, which the
//   screen shows whole (fit and centred) whatever its proportions;
// - a text's lines stay inside their box and inside the picture they sit on;
// - where the screen's proportions are not the canvas's, a backdrop reaches its edges, so no
//   bars show beside the safe area.
//
// Images are measured by the pixels that show: a sprite's transparent margin and corners do
// not count, so a round button beside a round item does not cover it.
// Each problem is one line that names the screen, the element (its path in the scene) and
// where, in canvas units from the lower left; none means the frame is sound.
std::vector<std::string> CheckLayout(engine::World& world, const sdlfront::DrawnLayout& layout,
                                     const std::string& screen);

}  // namespace cli
