#pragma once

#include <functional>

namespace cli {

// Runs `frame` with the seconds since the previous frame until it returns false. On the
// desktop this loops here and returns when the game ends; in a browser the page's animation
// frames drive it and this call does not return to its caller, so `frame` must own all it
// uses.
void RunFrameLoop(std::function<bool(double)> frame);

}  // namespace cli
