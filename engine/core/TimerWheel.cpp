#include "engine/core/TimerWheel.h"

#include <algorithm>
#include <bit>
#include <new>

namespace engine {

TimerWheel::~TimerWheel() {
    for (Block* chunk : chunks_) ::operator delete(chunk, std::align_val_t{alignof(Block)});
}

TimerWheel::Block* TimerWheel::NewBlock() {
    if (!free_) {
        chunks_.reserve(chunks_.size() + 1);  // so that a failure below loses nothing
        auto* chunk = static_cast<Block*>(
            ::operator new(kBlocksPerChunk * sizeof(Block), std::align_val_t{alignof(Block)}));
        chunks_.push_back(chunk);
        for (std::size_t i = kBlocksPerChunk; i-- > 0;) Release(chunk + i, chunk + i);
    }
    Block* block = free_;
    free_ = block->next;
    // The next block handed out is known now and filled a block's worth of waits later;
    // at many waits it was last touched long ago.
    if (free_) PrefetchBlock(free_, true);
    return block;
}

void TimerWheel::Grow(Slot& slot) {
    Block* block = NewBlock();
    if (slot.tail) slot.tail->next = block;
    else slot.head = block;
    slot.tail = block;
    slot.end = block->timers;
}

std::size_t TimerWheel::ReservedBytes() const {
    return chunks_.size() * kBlocksPerChunk * sizeof(Block) +
           (far_.capacity() + merged_.capacity() + moving_.capacity() + sorted_.capacity()) *
               sizeof(Timer) +
           runs_.capacity() * sizeof(std::size_t) + due_.capacity() * sizeof(DueRun);
}

// now_ has just entered a new block of level-0 slots: bring the waits of the matching slot
// of each higher level one level nearer.
void TimerWheel::Cascade() {
    for (int level = 1; level < kLevels; ++level) {
        std::uint64_t index = (now_ >> (level * kBits)) & (kSlots - 1);
        if (occupied_[level] & (std::uint64_t{1} << index)) {
            occupied_[level] &= ~(std::uint64_t{1} << index);
            Consume(slots_[level][index], [this](const Timer* t, const Timer* end) {
                for (; t != end; ++t) Place(*t);
            });
        }
        if (index != 0) return;
    }
    moving_.clear();
    moving_.swap(far_);
    for (const Timer& t : moving_) {
        if (TickOf(t.due) == kNever) far_.push_back(t);
        else Place(t);
    }
}

void TimerWheel::Order(std::vector<Timer>& out, std::size_t first) {
    const std::size_t n = out.size() - first;
    Timer* data = out.data() + first;
    std::size_t i = 1;
    while (i < n && !Earlier(data[i], data[i - 1])) ++i;
    if (i >= n) return;  // already in order, the common case
    runs_.clear();
    runs_.push_back(0);
    for (; i < n; ++i)
        if (Earlier(data[i], data[i - 1])) runs_.push_back(i);
    runs_.push_back(n);
    merged_.resize(n);
    Timer* from = data;
    Timer* to = merged_.data();
    // runs_ holds the bounds of the runs: merge neighbours until one run is left.
    while (runs_.size() > 2) {
        std::size_t kept = 0, k = 0;
        for (; k + 2 < runs_.size(); k += 2) {
            std::merge(from + runs_[k], from + runs_[k + 1], from + runs_[k + 1],
                       from + runs_[k + 2], to + runs_[k], Earlier);
            runs_[kept++] = runs_[k];
        }
        if (k + 1 < runs_.size()) {  // a last run without a partner
            std::copy(from + runs_[k], from + runs_[k + 1], to + runs_[k]);
            runs_[kept++] = runs_[k];
        }
        runs_[kept++] = n;
        runs_.resize(kept);
        std::swap(from, to);
    }
    if (from != data) std::copy(from, from + n, data);
}

// The tick at which the wheel next has work: the first non-empty level-0 slot from now on,
// or else the start of the first non-empty slot ahead on a higher level (which is then
// brought down). Waits go to the lowest level they fit, so the lowest level with work ahead
// has the earliest work. Between now and that tick every slot is empty.
std::uint64_t TimerWheel::NextWork(bool& cascade) const {
    for (int level = 0; level < kLevels; ++level) {
        const int shift = level * kBits;
        const std::uint64_t digit = (now_ >> shift) & (kSlots - 1);
        // Level 0 includes the current tick; a higher level's current slot is already down.
        std::uint64_t ahead = occupied_[level];
        if (level == 0) ahead &= ~std::uint64_t{0} << digit;
        else ahead = digit == kSlots - 1 ? 0 : ahead & (~std::uint64_t{0} << (digit + 1));
        if (ahead) {
            cascade = level > 0;
            const std::uint64_t block = now_ >> (shift + kBits) << (shift + kBits);
            return block | static_cast<std::uint64_t>(std::countr_zero(ahead)) << shift;
        }
    }
    cascade = true;
    for (const Timer& t : far_)
        if (TickOf(t.due) != kNever) return ((now_ >> (kLevels * kBits)) + 1) << (kLevels * kBits);
    return kNever;
}

void TimerWheel::CollectDue(double limit) {
    due_.clear();
    sorted_.clear();
    std::uint64_t end = TickOf(limit);
    if (end == kNever) return;
    // Every tick before `end` is wholly due; the clock may jump far, so go from work to work.
    while (now_ < end) {
        bool cascade = false;
        const std::uint64_t next = NextWork(cascade);
        if (next > end) {
            now_ = end;
            break;
        }
        now_ = next;
        if (cascade) {
            Cascade();
            continue;
        }
        if (now_ == end) break;
        const std::uint64_t index = now_ & (kSlots - 1);
        TakeSlot(slots_[0][index]);
        occupied_[0] &= ~(std::uint64_t{1} << index);
        if ((++now_ & (kSlots - 1)) == 0) Cascade();
    }
    // The tick `limit` falls in is due only in part. Slots come out in tick order, and a
    // tick's waits are all later than an earlier tick's, so ordered ticks make an ordered
    // whole.
    std::uint64_t index = end & (kSlots - 1);
    if (occupied_[0] & (std::uint64_t{1} << index)) {
        Slot& slot = slots_[0][index];
        Slot part;
        Filter(slot, [limit](const Timer& t) { return t.due > limit; },
               [this, &part](const Timer& t) { Append(part, t); });
        if (slot.empty()) occupied_[0] &= ~(std::uint64_t{1} << index);
        TakeSlot(part);
    }
    bool cascade = false;
    nextWork_ = NextWork(cascade);
}

void TimerWheel::TakeSlot(Slot& slot) {
    if (slot.empty()) return;
    if (slot.ordered) {
        size_ -= slot.count;
        due_.push_back({slot});
        slot = Slot{};
        return;
    }
    const std::size_t first = sorted_.size();
    Consume(slot, [this](const Timer* t, const Timer* end) { sorted_.insert(sorted_.end(), t, end); });
    size_ -= sorted_.size() - first;
    Order(sorted_, first);
    due_.push_back({Slot{}, first, sorted_.size()});
}

}  // namespace engine
