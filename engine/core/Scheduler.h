#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TimerWheel.h"

namespace engine {

class Component;

// Runs routines and delayed calls. Timed waits sit in timing wheels, so a frame costs what
// is due, not what is waiting, and a routine costs the same however many others there are.
// Anything that starts waiting during a frame becomes eligible from the next frame on (a wait
// of 0 seconds resumes in the next frame); end-of-frame and physics-step waits resume at the
// next such point.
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
    // Timed waits held, stopped routines' ones that are not yet dropped included.
    std::size_t WaitingTimers() const {
        return gameTimers_.size() + realTimers_.size() + incomingGame_.size() +
               incomingReal_.size();
    }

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

    // The scheduler whose routine is running on this thread right now, if any.
    static Scheduler* Running() { return running_; }

    // Called by the awaiter.
    void Register(const Routine::promise_type& routine, WaitKind kind, double seconds) {
        // A routine that stopped itself is destroyed as it suspends, which makes this entry
        // stale; the common wait need not look at the record.
        if (kind == WaitKind::NextFrame)
            incomingNextFrame_.push_back({routine.slot, routine.generation});
        else
            RegisterOther(routine.slot, kind, seconds);
    }

private:
    struct Record {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 1;
        // The owner's routines form a list through their records, so stopping one is O(1).
        std::uint32_t previous = 0, next = 0;
        bool live = false;
        bool running = false;
        bool stopped = false;
        bool timed = false;  // an entry of a timing wheel (or its incoming list) is its wait
    };
    using Timer = TimerWheel::Timer;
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
    void RegisterOther(std::uint32_t slot, WaitKind kind, double seconds);
    void AddTimer(TimerWheel& wheel, std::vector<Timer>& incoming, const Timer& timer, double now);
    void ResumeWaiters(std::vector<Waiter>& waiters);
    void ResumeTimers(TimerWheel& wheel, double now);
    void ResumeIfLive(Waiter w) {
        const Record& r = records_[w.slot];
        if (r.live && r.generation == w.generation) Resume(w.slot);
    }
    // Readies the record of the wait `later` and the frame (both of its first two lines) of
    // the wait `soon` that the resume loop will reach: at 100,000 routines they are out of
    // cache, and the order of timed waits is not memory order. Always inlined: g++ counts a
    // function that only prefetches as having no effect and drops the call.
    [[gnu::always_inline]] void Prefetch(const Timer* soon, const Timer* later) const {
        if (later) __builtin_prefetch(&records_[later->slot]);
        if (soon) {
            const char* frame = static_cast<const char*>(records_[soon->slot].handle.address());
            __builtin_prefetch(frame);
            __builtin_prefetch(frame + 64);
        }
    }
    bool IsStale(std::uint32_t slot, std::uint32_t generation) const {
        const Record& r = records_[slot];
        return !r.live || r.generation != generation;
    }
    // Drops stopped routines' timed waits once they are most of what waits, so stopping
    // costs O(1) and what waits stays in proportion to what runs.
    void DropStaleTimers();
    static std::string Describe(const Component* owner);

    friend struct Routine::promise_type;
    void ReportException(std::uint32_t slot, std::exception_ptr error);

    std::vector<Record> records_{Record{}};  // slot 0 is the null routine; index, never hold
    // Free record slots, the lowest taken first: records of routines started together sit
    // together and are walked in memory order, however routines were stopped before.
    struct FreeSlots {
        std::vector<std::uint64_t> bits;   // a bit per slot
        std::vector<std::uint64_t> words;  // a bit per word of `bits` that has a free slot
        std::size_t firstWord = 0;         // words before this one are all zero
        void Add(std::uint32_t slot);
        bool TakeLowest(std::uint32_t& slot);
    };
    FreeSlots freeSlots_;
    std::size_t live_ = 0;
    std::uint64_t sequence_ = 0;
    std::size_t staleTimers_ = 0;  // timed waits whose routine stopped
    std::size_t dropStaleAt_ = 1024;

    TimerWheel gameTimers_, realTimers_;
    std::vector<Timer> incomingGame_, incomingReal_;
    std::vector<Waiter> physicsWaiters_, endOfFrameWaiters_;
    // Next-frame waits skip the timing wheel: they are the common case of per-frame routines.
    std::vector<Waiter> nextFrame_, incomingNextFrame_;

    // Initialised in place, so reading it needs no call to a thread's initialiser.
    static inline constinit thread_local Scheduler* running_ = nullptr;

    std::multimap<std::pair<double, std::uint64_t>, PendingInvoke> invokes_;
    std::vector<PendingInvoke> incomingInvokes_;
};

inline void Scheduler::Resume(std::uint32_t slot) {
    records_[slot].running = true;
    // A routine may start one of another world's scheduler, which runs it at once.
    Scheduler* const outer = std::exchange(running_, this);
    records_[slot].handle.resume();
    running_ = outer;
    // Index again: the routine may have started others, which can grow the table.
    Record& r = records_[slot];
    r.running = false;
    if (r.stopped || r.handle.done()) Destroy(slot);
}

inline void Wait::await_suspend(Routine::Handle handle) const {
    Scheduler::Running()->Register(handle.promise(), kind_, seconds_);
}

}  // namespace engine
