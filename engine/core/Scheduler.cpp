#include "engine/core/Scheduler.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Sums of 1/60 s frames land a hair short of whole seconds; a wait is over within this.
constexpr double kTimeTolerance = 1e-7;
}  // namespace

Scheduler::~Scheduler() {
    for (std::uint32_t slot = 1; slot < records_.size(); ++slot)
        if (records_[slot].live) records_[slot].handle.destroy();
}

Coroutine Scheduler::Start(Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    std::uint32_t slot;
    if (!freeSlots_.TakeLowest(slot)) {
        slot = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[slot];
    r.handle = handle;
    r.owner = owner;
    r.live = true;
    r.running = false;
    r.stopped = false;
    ++live_;
    handle.promise().slot = slot;
    handle.promise().generation = r.generation;
    r.previous = 0;
    r.next = 0;
    if (owner) {
        r.next = owner->firstRoutine_;
        if (r.next) records_[r.next].previous = slot;
        owner->firstRoutine_ = slot;
    }
    Coroutine id{slot, r.generation};
    Resume(slot);
    return id;
}

void Scheduler::FreeSlots::Add(std::uint32_t slot) {
    const std::size_t word = slot / 64;
    if (word >= bits.size()) bits.resize(word + 1, 0);
    if (word / 64 >= words.size()) words.resize(word / 64 + 1, 0);
    bits[word] |= std::uint64_t{1} << (slot % 64);
    words[word / 64] |= std::uint64_t{1} << (word % 64);
    firstWord = std::min(firstWord, word / 64);
}

bool Scheduler::FreeSlots::TakeLowest(std::uint32_t& slot) {
    for (std::size_t& w = firstWord; w < words.size(); ++w) {
        if (!words[w]) continue;
        const std::size_t word = w * 64 + static_cast<std::size_t>(std::countr_zero(words[w]));
        const auto bit = static_cast<std::size_t>(std::countr_zero(bits[word]));
        bits[word] &= bits[word] - 1;
        if (!bits[word]) words[w] &= words[w] - 1;
        slot = static_cast<std::uint32_t>(word * 64 + bit);
        return true;
    }
    return false;
}

Scheduler::Record* Scheduler::Find(Coroutine routine) {
    if (!routine.slot || routine.slot >= records_.size()) return nullptr;
    Record& r = records_[routine.slot];
    return r.live && r.generation == routine.generation ? &r : nullptr;
}

const Scheduler::Record* Scheduler::Find(Coroutine routine) const {
    return const_cast<Scheduler*>(this)->Find(routine);
}

bool Scheduler::IsRunning(Coroutine routine) const {
    const Record* r = Find(routine);
    return r && !r->stopped;
}

void Scheduler::Stop(Coroutine routine) {
    Record* r = Find(routine);
    if (!r) return;
    if (r->running) r->stopped = true;  // destroyed when it suspends
    else Destroy(routine.slot);
}

void Scheduler::StopAll(Component* owner) {
    std::uint32_t slot = owner->firstRoutine_;
    while (slot) {
        std::uint32_t next = records_[slot].next;
        if (records_[slot].running) {
            records_[slot].stopped = true;  // destroyed when it suspends
        } else {
            Destroy(slot);
            // The frame's destructors may have stopped the next one too: start over.
            if (next && (!records_[next].live || records_[next].owner != owner))
                next = owner->firstRoutine_;
        }
        slot = next;
    }
}

void Scheduler::Destroy(std::uint32_t slot) {
    Record& r = records_[slot];
    if (!r.live) return;
    Routine::Handle handle = r.handle;
    if (r.owner) {
        if (r.previous) records_[r.previous].next = r.next;
        else r.owner->firstRoutine_ = r.next;
        if (r.next) records_[r.next].previous = r.previous;
    }
    r.previous = r.next = 0;
    if (r.timed) {
        r.timed = false;
        ++staleTimers_;
    }
    r.live = false;
    r.handle = {};
    r.owner = nullptr;
    ++r.generation;
    --live_;
    freeSlots_.Add(slot);
    handle.destroy();
    if (staleTimers_ > dropStaleAt_) DropStaleTimers();
}

void Scheduler::DropStaleTimers() {
    const std::size_t waiting = WaitingTimers();
    // Look again once the count has doubled: a sweep is paid for by the stops before it.
    dropStaleAt_ = std::max<std::size_t>(1024, 2 * staleTimers_);
    // A sweep reads every wait, live or not: wait until three in four are stale, so that
    // it reads at most four waits for three stops at any count. (At one in two, the live
    // rest of a large owner being stopped was read again by each of a run of sweeps.)
    if (staleTimers_ * 4 < waiting * 3) return;
    auto stale = [this](const Timer& t) { return IsStale(t.slot, t.generation); };
    std::size_t dropped = std::erase_if(incomingGame_, stale) + std::erase_if(incomingReal_, stale);
    const std::size_t before = gameTimers_.size() + realTimers_.size();
    gameTimers_.RemoveIf(stale);
    realTimers_.RemoveIf(stale);
    dropped += before - gameTimers_.size() - realTimers_.size();
    // Waits already taken from the wheels for this frame are counted as they are reached.
    staleTimers_ -= std::min(dropped, staleTimers_);
    dropStaleAt_ = std::max<std::size_t>(1024, 2 * staleTimers_);
}

void Scheduler::RegisterOther(std::uint32_t slot, WaitKind kind, double seconds) {
    Record& r = records_[slot];
    if (r.stopped) return;  // stopped from inside itself: it will not be resumed
    Timer timer{0, ++sequence_, slot, r.generation};
    switch (kind) {
        case WaitKind::NextFrame:
            incomingNextFrame_.push_back({slot, r.generation});
            break;
        case WaitKind::GameSeconds:
            if (seconds <= 0) {
                incomingNextFrame_.push_back({slot, r.generation});
                break;
            }
            timer.due = gameTime + seconds;
            AddTimer(gameTimers_, incomingGame_, timer, gameTime);
            r.timed = true;
            break;
        case WaitKind::RealSeconds:
            timer.due = realTime + seconds;
            AddTimer(realTimers_, incomingReal_, timer, realTime);
            r.timed = true;
            break;
        case WaitKind::EndOfFrame:
            endOfFrameWaiters_.push_back({slot, r.generation});
            break;
        case WaitKind::PhysicsStep:
            physicsWaiters_.push_back({slot, r.generation});
            break;
    }
}

void Scheduler::AddTimer(TimerWheel& wheel, std::vector<Timer>& incoming, const Timer& timer,
                         double now) {
    // A wait that could already count as over in this frame's clock waits for the next
    // frame's; any other goes into the wheel at once (this frame's due waits, if not yet
    // taken, stop short of it).
    if (timer.due <= now + kTimeTolerance) incoming.push_back(timer);
    else wheel.Insert(timer);
}

void Scheduler::BeginFrame() {
    nextFrame_.swap(incomingNextFrame_);
    incomingNextFrame_.clear();
    for (const Timer& t : incomingGame_) gameTimers_.Insert(t);
    incomingGame_.clear();
    for (const Timer& t : incomingReal_) realTimers_.Insert(t);
    incomingReal_.clear();
    for (auto& invoke : incomingInvokes_)
        invokes_.emplace(std::make_pair(invoke.due, invoke.sequence), std::move(invoke));
    incomingInvokes_.clear();
}

void Scheduler::ResumeTimers(TimerWheel& wheel, double now) {
    // What is due is fixed before any of it runs: a wait begun by a resumed routine ends
    // after `now` (or waits in the incoming list), so it is not among them.
    wheel.TakeDue(now + kTimeTolerance, [this](const Timer& t, const Timer* soon, const Timer* later) {
        Prefetch(soon, later);
        if (IsStale(t.slot, t.generation)) {
            if (staleTimers_) --staleTimers_;
            return;
        }
        records_[t.slot].timed = false;
        Resume(t.slot);
    });
}

void Scheduler::ResumeDue() {
    // Resumed routines add to incomingNextFrame_, never to this list.
    // Next-frame waits come back in the order they were begun, which for routines that wait
    // frame after frame is the order of their records and frames: the cache's own
    // prefetching follows them, and prefetching here only costs instructions.
    for (const Waiter& w : nextFrame_) ResumeIfLive(w);
    nextFrame_.clear();
    ResumeTimers(gameTimers_, gameTime);
    ResumeTimers(realTimers_, realTime);
}

void Scheduler::ResumeWaiters(std::vector<Waiter>& waiters) {
    if (waiters.empty()) return;
    std::vector<Waiter> now;
    now.swap(waiters);  // waits registered while these run belong to the next point
    for (const Waiter& w : now) ResumeIfLive(w);
    if (waiters.empty()) {  // keep the buffer for the next point's waits
        now.clear();
        waiters.swap(now);
    }
}

void Scheduler::ResumeAfterPhysicsStep() { ResumeWaiters(physicsWaiters_); }
void Scheduler::ResumeEndOfFrame() { ResumeWaiters(endOfFrameWaiters_); }

std::string Scheduler::Describe(const Component* owner) {
    return owner ? owner->DebugName() : std::string("a routine without owner");
}

void Scheduler::ReportException(std::uint32_t slot, std::exception_ptr error) {
    std::string what = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Exception in routine of " + Describe(records_[slot].owner) + ": " + what);
}

void Routine::promise_type::unhandled_exception() noexcept {
    if (Scheduler* scheduler = Scheduler::Running())
        scheduler->ReportException(slot, std::current_exception());
}

// ---- delayed calls ----

void Scheduler::Invoke(Component* owner, std::string operation, double delay) {
    incomingInvokes_.push_back(
        PendingInvoke{gameTime + delay, ++sequence_, owner->id(), owner, std::move(operation)});
}

void Scheduler::CancelInvoke(const Component* owner, std::string_view operation) {
    auto matches = [&](const PendingInvoke& p) {
        return p.ownerPointer == owner && p.owner == owner->id() && p.operation == operation;
    };
    std::erase_if(incomingInvokes_, matches);
    std::erase_if(invokes_, [&](const auto& entry) { return matches(entry.second); });
}

void Scheduler::CancelInvoke(const Component* owner) {
    auto matches = [&](const PendingInvoke& p) {
        return p.ownerPointer == owner && p.owner == owner->id();
    };
    std::erase_if(incomingInvokes_, matches);
    std::erase_if(invokes_, [&](const auto& entry) { return matches(entry.second); });
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view operation) const {
    auto matches = [&](const PendingInvoke& p) {
        return p.ownerPointer == owner && p.owner == owner->id() && p.operation == operation;
    };
    if (std::any_of(incomingInvokes_.begin(), incomingInvokes_.end(), matches)) return true;
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const auto& entry) { return matches(entry.second); });
}

void Scheduler::RunDueInvokes() {
    while (!invokes_.empty() && invokes_.begin()->first.first <= gameTime + kTimeTolerance) {
        PendingInvoke call = std::move(invokes_.begin()->second);
        invokes_.erase(invokes_.begin());
        auto* owner = static_cast<Component*>(Object::Resolve(call.owner));
        if (!owner) continue;
        owner->CallOperation(call.operation);
    }
}

}  // namespace engine
