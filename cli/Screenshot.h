#pragma once

#include <string>
#include <vector>

namespace cli {

class GameHost;

// Renders the host's world as it is now, off screen, to a PNG file of the screen's size.
// False with `error` set when it cannot (no SDL in this build, an unwritable path).
bool TakeScreenshot(GameHost& host, const std::string& path, std::string& error);

// The same, and checks the layout of the frame it drew (see CheckLayout): each fault one line
// in `problems`, naming `screen`.
bool TakeCheckedScreenshot(GameHost& host, const std::string& path, const std::string& screen,
                           std::vector<std::string>& problems, std::string& error);

}  // namespace cli
