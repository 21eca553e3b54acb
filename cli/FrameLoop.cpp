#include "cli/FrameLoop.h"

#include <chrono>

namespace cli {

void RunFrameLoop(std::function<bool(double)> frame) {
    // Frames follow the real clock; a long stall (a debugger, a suspended laptop) counts as
    // one long frame, which the engine cuts to its maximum.
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (;;) {
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (!frame(dt)) break;
    }
}

}  // namespace cli
