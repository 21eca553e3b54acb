#pragma once

#include <cstddef>

namespace engine {

// Where routines' coroutine frames live: per-thread pools of blocks in size classes of 16
// bytes, carved side by side from large chunks. Starting and stopping a routine then costs no
// trip to the general allocator, a stopped routine's block is the next one of its size to be
// handed out (still in cache), and frames made together sit together. A frame is made and
// freed on its world's thread; frames larger than the biggest class use operator new.
class RoutineFrames {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;

    // The largest frame a class holds.
    static constexpr std::size_t kLargestPooled = 1024;
    // Blocks handed out by this thread's pool and not yet freed.
    static std::size_t LiveOnThisThread() noexcept;
};

}  // namespace engine
