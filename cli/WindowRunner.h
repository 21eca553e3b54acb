#pragma once

#include <string>

#include "cli/Options.h"

namespace cli {

// Plays the game in a desktop window until it quits. False, with `why` set, when no window
// can be opened (no display, or a build without the window front end); `status` is the exit
// status of a run that happened.
bool TryRunWindow(const Options& options, int& status, std::string& why);

}  // namespace cli
