#pragma once

#include <cstdint>
#include <map>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

// Runs routines and delayed calls. Waiting routines sit in queues keyed by wake-up time, so
// a frame costs what is due, not what is waiting. Anything that starts waiting during a frame
// becomes eligible from the next frame on (a wait of 0 seconds resumes in the next frame);
// end-of-frame and physics-step waits resume at the next such point.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the body at once up to its first wait.
    Coroutine Start(Component* owner, Routine routine);
    // Stopping the routine that is running right now is safe: its frame is destroyed once it
    // has suspended.
    void Stop(Coroutine routine);
    void StopAll(Component* owner);
    bool IsRunning(Coroutine routine) const;
    std::size_t LiveRoutines() const { return live_; }

    // Delayed calls of an operation by name.
    void Invoke(Component* owner, std::string operation, double delay);
    void CancelInvoke(const Component* owner, std::string_view operation);
    void CancelInvoke(const Component* owner);
    bool IsInvoking(const Component* owner, std::string_view operation) const;

    // Frame steps, called by the world in its order.
    void BeginFrame();
    void ResumeAfterPhysicsStep();
    void ResumeDue();  // game-time and real-time waits and next-frame waits
    void RunDueInvokes();
    void ResumeEndOfFrame();

    // Clocks the waits are measured against (exact, not the game-visible floats).
    double gameTime = 0;
    double realTime = 0;

    // Called by the awaiter.
    void Register(std::uint32_t slot, WaitKind kind, double seconds);

private:
    struct Record {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 1;
        bool live = false;
        bool running = false;
        bool stopped = false;
    };
    struct Timer {
        double due;
        std::uint64_t sequence;
        std::uint32_t slot;
        std::uint32_t generation;
        bool operator>(const Timer& o) const {
            return due != o.due ? due > o.due : sequence > o.sequence;
        }
    };
    using TimerHeap = std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>>;
    struct Waiter {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    struct PendingInvoke {
        double due;
        std::uint64_t sequence;
        ObjectId owner;
        const Component* ownerPointer;  // identity for cancelling; never dereferenced
        std::string operation;
    };

    Record* Find(Coroutine routine);
    const Record* Find(Coroutine routine) const;
    void Resume(std::uint32_t slot);
    void Destroy(std::uint32_t slot);
    void ResumeWaiters(std::vector<Waiter>& waiters);
    void DrainHeap(TimerHeap& heap, double now);
    static std::string Describe(const Component* owner);

    friend struct Routine::promise_type;
    void ReportException(std::uint32_t slot, std::exception_ptr error);

    std::vector<Record> records_{Record{}};  // slot 0 is the null routine; index, never hold
    std::vector<std::uint32_t> freeSlots_;
    std::size_t live_ = 0;
    std::uint64_t sequence_ = 0;

    TimerHeap gameTimers_, realTimers_;
    std::vector<Timer> incomingGame_, incomingReal_;
    std::vector<Waiter> physicsWaiters_, endOfFrameWaiters_;
    // Next-frame waits skip the timer heap: they are the common case of per-frame routines.
    std::vector<Waiter> nextFrame_, incomingNextFrame_;

    std::multimap<std::pair<double, std::uint64_t>, PendingInvoke> invokes_;
    std::vector<PendingInvoke> incomingInvokes_;
};

}  // namespace engine
