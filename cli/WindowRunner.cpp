#include "cli/WindowRunner.h"

namespace cli {

bool TryRunWindow(const Options&, int&, std::string& why) {
    why = "this build has no window front end";
    return false;
}

}  // namespace cli
