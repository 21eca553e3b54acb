#pragma once

#include <string>

namespace cli {

class GameHost;

// Renders the host's world as it is now, off screen, to a PNG file of the screen's size.
// False with `error` set when it cannot (no SDL in this build, an unwritable path).
bool TakeScreenshot(GameHost& host, const std::string& path, std::string& error);

}  // namespace cli
