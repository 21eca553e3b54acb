#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Portability.h"
#include "engine/core/RoutineFrames.h"

// Routines are C++20 coroutines owned by the component that starts them:
//
//     Routine Level::PlaySounds(Asset<AudioClip> clip, float pause) {
//         co_await WaitForSeconds(pause);
//         ...
//     }
//     current_ = StartCoroutine(PlaySounds(clip, 0));
//
// Parameters are taken by value: the coroutine frame outlives the caller's temporaries.
// Awaiters are built by factory functions or have user-declared constructors (g++ 12 destroys
// some braced temporaries around co_await twice).

namespace engine {

class Scheduler;

class Routine {
public:
    // Eight bytes: with the awaiter's eight, a small routine's frame fits one cache line. The
    // scheduler is the one resuming the routine (Scheduler::Running()).
    struct promise_type {
        std::uint32_t slot = 0;  // the routine's record in the scheduler, once started
        std::uint32_t generation = 0;

        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrames::Free(frame, size);
        }

        Routine get_return_object() {
            return Routine(compat::coroutine_handle<promise_type>::from_promise(*this));
        }
        compat::suspend_always initial_suspend() noexcept { return {}; }
        compat::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = compat::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();  // never started
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Identifies a started routine. A handle of a finished or stopped routine is harmless.
struct Coroutine {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    bool operator==(const Coroutine&) const = default;
};

enum class WaitKind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, PhysicsStep };

// The one awaiter type: what to wait for and how long. It lives in the frame while the routine
// waits, so it is kept to eight bytes; lengths are given as floats, so a float loses nothing.
class Wait {
public:
    Wait(WaitKind kind, float seconds) : kind_(kind), seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}

private:
    WaitKind kind_;
    float seconds_;
};

// Seconds of scaled game time. A wait of 0 (or less) resumes in the next frame.
inline Wait WaitForSeconds(float seconds) { return Wait(WaitKind::GameSeconds, seconds); }
// Seconds of real time, whatever the time scale.
inline Wait WaitForSecondsRealtime(float seconds) { return Wait(WaitKind::RealSeconds, seconds); }
// Resumes after the next frame's updates.
inline Wait WaitForNextFrame() { return Wait(WaitKind::NextFrame, 0); }
// Resumes at the end of this frame, after late updates and rendering.
inline Wait WaitForEndOfFrame() { return Wait(WaitKind::EndOfFrame, 0); }
// Resumes after the next physics step.
inline Wait WaitForFixedUpdate() { return Wait(WaitKind::PhysicsStep, 0); }

}  // namespace engine

// The awaiter's fast path is inline in the scheduler.
#include "engine/core/Scheduler.h"  // IWYU pragma: export
