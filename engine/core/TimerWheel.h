#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Timed waits in a hierarchical timing wheel keyed by ticks of 1/256 s. Adding a wait and
// taking the due ones cost the same however many are waiting: a wait moves down at most
// once per level on its way to being due. Due waits come out in (due, sequence) order, as
// they would from a priority queue.
class TimerWheel {
public:
    struct Timer {
        double due;
        std::uint64_t sequence;
        std::uint32_t slot;
        std::uint32_t generation;
    };

    TimerWheel() = default;
    ~TimerWheel();
    TimerWheel(const TimerWheel&) = delete;
    TimerWheel& operator=(const TimerWheel&) = delete;

    void Insert(const Timer& timer) {
        ++size_;
        Place(timer);
    }
    // Takes every timer due by `limit` out of the wheel and calls `visit(timer, soon, later)`
    // on each in order, where `soon` and `later` are the timers kSoon and kLater places on
    // (or null), for readying what they will touch. What is due is fixed before the first
    // call: `visit` may insert and remove timers (never take due ones), and a timer it
    // inserts waits for a later call. The taken timers are read from their blocks, and each
    // block is handed back as soon as it has been visited, so timers inserted meanwhile are
    // written to memory just read.
    static constexpr std::size_t kSoon = 16, kLater = 32;
    template <class Visit>
    void TakeDue(double limit, Visit&& visit) {
        // Before the next work every tick is empty: move the clock on as the walk would.
        if (const std::uint64_t end = TickOf(limit); end < nextWork_) [[likely]] {
            now_ = std::max(now_, end);
            return;
        }
        TakeDueWalk(limit, visit);
    }
    // Appends every timer due by `limit` to `out`, in order.
    void TakeDue(double limit, std::vector<Timer>& out) {
        TakeDue(limit, [&out](const Timer& t, const Timer*, const Timer*) { out.push_back(t); });
    }
    // Drops every timer for which `stale(timer)` holds (stopped routines' waits).
    template <class Stale>
    void RemoveIf(Stale&& stale);
    std::size_t size() const { return size_; }
    // Memory held for waits, in use or kept for reuse: it follows the most that waited at
    // once, not how many waits went through.
    std::size_t ReservedBytes() const;

private:
    static constexpr int kBits = 6;
    static constexpr std::uint64_t kSlots = 1u << kBits;
    static constexpr int kLevels = 6;  // 2^36 ticks: about eight and a half years
    static constexpr double kTicksPerSecond = 256;

    // A slot's waits sit in a chain of fixed-size blocks shared by every slot through one
    // free list. A drained block is the next one filled, so a frame writes its new waits to
    // memory it has just read instead of to a slot buffer last used seconds ago, and what is
    // held follows what waits (per-slot vectors each kept the capacity of the busiest time
    // they ever saw, every slot of a level in turn). A wait's tick is worked out again from
    // its due time when it moves.
    static constexpr std::size_t kPerBlock = 21;
    struct alignas(64) Block {
        Block* next;
        Timer timers[kPerBlock];
    };
    static constexpr std::size_t kBlocksPerChunk = 64;
    struct Slot {
        Block* head = nullptr;
        Block* tail = nullptr;
        Timer* end = nullptr;  // past the last wait in `tail`; a tail is never left empty
        std::uint32_t count = 0;
        bool ordered = true;  // every wait was appended after one it does not precede
        bool empty() const { return head == nullptr; }
    };
    static bool Earlier(const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    }

    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    static std::uint64_t TickOf(double seconds) {
        if (!(seconds < 1e15)) return kNever;  // also NaN
        if (seconds <= 0) return 0;
        // Scaling by a power of two is exact, so tick(a) < tick(b) implies a < b.
        return static_cast<std::uint64_t>(seconds * kTicksPerSecond);
    }
    // A wait's level by the bit width of (its tick ^ now): each level spans kBits more bits.
    static constexpr std::array<std::uint8_t, 65> kLevelOfWidth = [] {
        std::array<std::uint8_t, 65> levels{};
        for (int width = 1; width <= 64; ++width)
            levels[static_cast<std::size_t>(width)] = static_cast<std::uint8_t>((width - 1) / kBits);
        return levels;
    }();
    void Place(const Timer& timer) {
        const std::uint64_t tick = std::max(TickOf(timer.due), now_);
        const int level = kLevelOfWidth[static_cast<std::size_t>(std::bit_width(tick ^ now_))];
        if (level >= kLevels) [[unlikely]] {
            far_.push_back(timer);
            nextWork_ = 0;  // worked out again by the next take
            return;
        }
        const int shift = level * kBits;
        const std::uint64_t index = (tick >> shift) & (kSlots - 1);
        Append(slots_[level][index], timer);
        occupied_[level] |= std::uint64_t{1} << index;
        // Work on a higher level begins when its slot is brought down, at the slot's start.
        nextWork_ = std::min(nextWork_, tick >> shift << shift);
    }
    // Knowing at each append whether a slot is still in order spares reading it all again
    // when it comes due; the wait compared with is the one just written.
    void Append(Slot& slot, const Timer& timer) {
        if (!slot.tail) {
            Grow(slot);
        } else {
            if (Earlier(timer, slot.end[-1])) slot.ordered = false;
            if (slot.end == slot.tail->timers + kPerBlock) Grow(slot);
        }
        *slot.end++ = timer;
        ++slot.count;
    }
    void Grow(Slot& slot);
    Block* NewBlock();
    // Every line of a block. Always inlined: g++ drops a call to a function that only
    // prefetches.
    [[gnu::always_inline]] static void PrefetchBlock(const Block* block, bool forWriting) {
        const char* p = reinterpret_cast<const char*>(block);
        for (std::size_t line = 0; line < sizeof(Block); line += 64) {
            if (forWriting) __builtin_prefetch(p + line, 1);
            else __builtin_prefetch(p + line, 0);
        }
    }
    void Release(Block* first, Block* last) {
        last->next = free_;
        free_ = first;
    }
    // Calls `visit(first, last)` on the waits of each block of `slot` in turn and hands the
    // chain back to the free list, a block as soon as it has been visited (`visit` may
    // append to other slots).
    template <class Visit>
    void Consume(Slot& slot, Visit&& visit);
    // Keeps the waits for which `keep` holds, in their order; `drop` sees the others.
    template <class Keep, class Drop>
    std::size_t Filter(Slot& slot, Keep&& keep, Drop&& drop);
    template <class Visit>
    void TakeDueWalk(double limit, Visit& visit);
    void Cascade();
    std::uint64_t NextWork(bool& cascade) const;
    // Moves every timer due by `limit` into due_, tick by tick, each in order.
    void CollectDue(double limit);
    void TakeSlot(Slot& slot);
    // A tick's due waits: its slot's chain as it was, when in order, or else a range of
    // sorted_ they were merged into.
    struct DueRun {
        Slot chain;
        std::size_t first = 0, last = 0;
    };
    // A position in due_, from its first wait to past the last (`at` null).
    struct Cursor {
        std::size_t run = 0;
        Block* block = nullptr;  // null in a range of sorted_
        const Timer* at = nullptr;
        const Timer* stop = nullptr;
    };
    void Enter(Cursor& c, std::size_t run) const;
    void Step(Cursor& c) const;
    // Puts out[first..] in order. A slot holds a few runs already in order (the waits that
    // arrived together with equal due times), so merging runs costs what sorting would not:
    // a pass per doubling of the number of runs, however many waits there are.
    void Order(std::vector<Timer>& out, std::size_t first);

    std::uint64_t now_ = 0;  // every tick before this one has been taken
    // No slot has work before this tick (it may be earlier than the work there is, never
    // later): inserting lowers it, taking works it out again. A frame before it needs no
    // walk of the levels.
    std::uint64_t nextWork_ = kNever;
    std::array<std::array<Slot, kSlots>, kLevels> slots_;
    std::array<std::uint64_t, kLevels> occupied_{};  // one bit per non-empty slot
    std::vector<Timer> far_;  // beyond the top level, or never due (an infinite or NaN wait)
    std::size_t size_ = 0;
    Block* free_ = nullptr;
    std::vector<Block*> chunks_;  // kBlocksPerChunk blocks each
    std::vector<std::size_t> runs_;  // scratch for Order
    std::vector<Timer> merged_;
    std::vector<Timer> moving_;  // scratch for Cascade
    std::vector<Timer> sorted_;
    std::vector<DueRun> due_;  // what TakeDue visits
};

inline void TimerWheel::Enter(Cursor& c, std::size_t run) const {
    c.run = run;
    if (run == due_.size()) {
        c.block = nullptr;
        c.at = c.stop = nullptr;
        return;
    }
    const DueRun& r = due_[run];
    c.block = r.chain.head;
    if (c.block) {
        c.at = c.block->timers;
        c.stop = c.block == r.chain.tail ? r.chain.end : c.block->timers + kPerBlock;
    } else {
        c.at = sorted_.data() + r.first;
        c.stop = sorted_.data() + r.last;
    }
}

inline void TimerWheel::Step(Cursor& c) const {
    if (++c.at != c.stop) return;
    const Slot& chain = due_[c.run].chain;
    if (!c.block || c.block == chain.tail) {
        Enter(c, c.run + 1);
        return;
    }
    c.block = c.block->next;
    c.at = c.block->timers;
    c.stop = c.block == chain.tail ? chain.end : c.block->timers + kPerBlock;
}

template <class Visit>
void TimerWheel::TakeDueWalk(double limit, Visit& visit) {
    CollectDue(limit);
    if (due_.empty()) return;  // most frames, with few routines
    Cursor main;
    Enter(main, 0);
    Cursor soon = main;
    for (std::size_t i = 0; i < kSoon && soon.at; ++i) Step(soon);
    Cursor later = soon;
    for (std::size_t i = kSoon; i < kLater && later.at; ++i) Step(later);
    while (main.at) {
        visit(*main.at, soon.at, later.at);
        Block* const block = main.block;
        Step(main);
        if (block && main.block != block) Release(block, block);  // visited in full
        if (soon.at) Step(soon);
        if (later.at) Step(later);
    }
    due_.clear();
}

template <class Visit>
void TimerWheel::Consume(Slot& slot, Visit&& visit) {
    Block* block = slot.head;
    Block* const tail = slot.tail;
    const Timer* const end = slot.end;
    slot = Slot{};
    while (block) {
        Block* next = block == tail ? nullptr : block->next;
        // A chain is not in memory order: ask for the next block while this one is read.
        if (next) PrefetchBlock(next, false);
        const Timer* stop = block == tail ? end : block->timers + kPerBlock;
        visit(static_cast<const Timer*>(block->timers), stop);
        Release(block, block);
        block = next;
    }
}

template <class Keep, class Drop>
std::size_t TimerWheel::Filter(Slot& slot, Keep&& keep, Drop&& drop) {
    if (slot.empty()) return 0;
    // Kept waits are written back over the chain from its start; the write position never
    // passes the read position, so no wait is overwritten before it is read.
    Block* write = slot.head;
    std::size_t written = 0, dropped = 0;
    bool any = false;
    for (Block* block = slot.head;; block = block->next) {
        const Timer* stop = block == slot.tail ? slot.end : block->timers + kPerBlock;
        for (const Timer* t = block->timers; t != stop; ++t) {
            if (keep(*t)) {
                if (written == kPerBlock) {
                    write = write->next;
                    written = 0;
                }
                write->timers[written++] = *t;
                any = true;
            } else {
                drop(*t);
                ++dropped;
            }
        }
        if (block == slot.tail) break;
    }
    if (!any) {
        Release(slot.head, slot.tail);
        slot = Slot{};
    } else {
        if (write != slot.tail) Release(write->next, slot.tail);
        slot.tail = write;
        slot.end = write->timers + written;
        slot.count -= static_cast<std::uint32_t>(dropped);
    }
    return dropped;
}

template <class Stale>
void TimerWheel::RemoveIf(Stale&& stale) {
    auto keep = [&](const Timer& t) { return !stale(t); };
    for (int level = 0; level < kLevels; ++level) {
        for (std::uint64_t index = 0; index < kSlots; ++index) {
            if (!(occupied_[level] & (std::uint64_t{1} << index))) continue;
            Slot& slot = slots_[level][index];
            size_ -= Filter(slot, keep, [](const Timer&) {});
            if (slot.empty()) occupied_[level] &= ~(std::uint64_t{1} << index);
        }
    }
    size_ -= std::erase_if(far_, [&](const Timer& t) { return stale(t); });
}

}  // namespace engine
