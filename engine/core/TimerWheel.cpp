#include "engine/core/TimerWheel.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace engine {

namespace {
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

bool Earlier(const TimerWheel::Timer& a, const TimerWheel::Timer& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
}
}  // namespace

std::uint64_t TimerWheel::TickOf(double seconds) {
    if (!(seconds < 1e15)) return kNever;  // also NaN
    if (seconds <= 0) return 0;
    // Scaling by a power of two is exact, so tick(a) < tick(b) implies a < b.
    return static_cast<std::uint64_t>(seconds * kTicksPerSecond);
}

void TimerWheel::Place(const Entry& entry) {
    std::uint64_t tick = std::max(entry.tick, now_);
    std::uint64_t differing = tick ^ now_;
    int level = differing ? (std::bit_width(differing) - 1) / kBits : 0;
    if (level >= kLevels) {
        far_.push_back(entry);
        return;
    }
    std::uint64_t index = (tick >> (level * kBits)) & (kSlots - 1);
    slots_[level][index].push_back(Entry{entry.timer, tick});
    occupied_[level] |= std::uint64_t{1} << index;
}

void TimerWheel::Insert(const Timer& timer) {
    ++size_;
    Place(Entry{timer, TickOf(timer.due)});
}

// now_ has just entered a new block of level-0 slots: bring the waits of the matching slot
// of each higher level one level nearer.
void TimerWheel::Cascade() {
    for (int level = 1; level < kLevels; ++level) {
        std::uint64_t index = (now_ >> (level * kBits)) & (kSlots - 1);
        if (occupied_[level] & (std::uint64_t{1} << index)) {
            Slot moving;
            moving.swap(slots_[level][index]);
            occupied_[level] &= ~(std::uint64_t{1} << index);
            for (const Entry& e : moving) Place(e);
        }
        if (index != 0) return;
    }
    Slot moving;
    moving.swap(far_);
    for (const Entry& e : moving) {
        if (e.tick == kNever) far_.push_back(e);
        else Place(e);
    }
}

void TimerWheel::Drain(Slot& slot, std::vector<Timer>& out) {
    for (const Entry& e : slot) out.push_back(e.timer);
    size_ -= slot.size();
    slot.clear();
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
    for (const Entry& e : far_)
        if (e.tick != kNever) return ((now_ >> (kLevels * kBits)) + 1) << (kLevels * kBits);
    return kNever;
}

void TimerWheel::TakeDue(double limit, std::vector<Timer>& out) {
    std::uint64_t end = TickOf(limit);
    if (end == kNever) return;
    const std::size_t first = out.size();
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
        Drain(slots_[0][index], out);
        occupied_[0] &= ~(std::uint64_t{1} << index);
        if ((++now_ & (kSlots - 1)) == 0) Cascade();
    }
    // The tick `limit` falls in is due only in part.
    std::uint64_t index = end & (kSlots - 1);
    if (occupied_[0] & (std::uint64_t{1} << index)) {
        Slot& slot = slots_[0][index];
        auto kept = std::stable_partition(slot.begin(), slot.end(),
                                          [&](const Entry& e) { return e.timer.due > limit; });
        for (auto it = kept; it != slot.end(); ++it) out.push_back(it->timer);
        size_ -= static_cast<std::size_t>(slot.end() - kept);
        slot.erase(kept, slot.end());
        if (slot.empty()) occupied_[0] &= ~(std::uint64_t{1} << index);
    }
    if (!std::is_sorted(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), Earlier))
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), Earlier);
}

}  // namespace engine
