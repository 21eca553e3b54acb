#include "cli/FrameLoop.h"

#include <emscripten.h>

#include <utility>

namespace cli {

namespace {

struct Loop {
    std::function<bool(double)> frame;
    double last = 0;
};

void Step(void* data) {
    auto* loop = static_cast<Loop*>(data);
    const double now = emscripten_get_now() / 1000.0;
    const double dt = loop->last == 0 ? 0 : now - loop->last;
    loop->last = now;
    if (!loop->frame(dt)) {
        emscripten_cancel_main_loop();
        loop->frame = nullptr;  // the game's objects go with it
        delete loop;
    }
}

}  // namespace

void RunFrameLoop(std::function<bool(double)> frame) {
    // The browser calls Step on each animation frame; the stack of this call does not survive
    // (simulate_infinite_loop unwinds it), so the loop owns the frame function on the heap.
    auto* loop = new Loop{std::move(frame)};
    emscripten_set_main_loop_arg(Step, loop, 0, 1);
}

}  // namespace cli
