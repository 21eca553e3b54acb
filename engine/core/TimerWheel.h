#pragma once

#include <array>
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

    void Insert(const Timer& timer);
    // Appends every timer due by `limit` to `out`, in order.
    void TakeDue(double limit, std::vector<Timer>& out);
    // Drops every timer for which `stale(timer)` holds (stopped routines' waits).
    template <class Stale>
    void RemoveIf(Stale&& stale);
    std::size_t size() const { return size_; }

private:
    static constexpr int kBits = 6;
    static constexpr std::uint64_t kSlots = 1u << kBits;
    static constexpr int kLevels = 6;  // 2^36 ticks: about eight and a half years
    static constexpr double kTicksPerSecond = 256;

    // A slot's waits; a wait's tick is worked out again from its due time when it moves.
    using Slot = std::vector<Timer>;

    static std::uint64_t TickOf(double seconds);
    void Place(const Timer& timer);
    void Cascade();
    std::uint64_t NextWork(bool& cascade) const;
    void Drain(Slot& slot, std::vector<Timer>& out);
    // Puts out[first..] in order. A slot holds a few runs already in order (the waits that
    // arrived together with equal due times), so merging runs costs what sorting would not:
    // a pass per doubling of the number of runs, however many waits there are.
    void Order(std::vector<Timer>& out, std::size_t first);

    std::uint64_t now_ = 0;  // every tick before this one has been taken
    std::array<std::array<Slot, kSlots>, kLevels> slots_;
    std::array<std::uint64_t, kLevels> occupied_{};  // one bit per non-empty slot
    Slot far_;  // beyond the top level, or never due (an infinite or NaN wait)
    std::size_t size_ = 0;
    std::vector<std::size_t> runs_;  // scratch for Order
    std::vector<Timer> merged_;
    Slot moving_;  // scratch for Cascade
};

template <class Stale>
void TimerWheel::RemoveIf(Stale&& stale) {
    auto sweep = [&](Slot& slot) {
        size_ -= std::erase_if(slot, [&](const Timer& t) { return stale(t); });
    };
    for (int level = 0; level < kLevels; ++level) {
        for (std::uint64_t index = 0; index < kSlots; ++index) {
            if (!(occupied_[level] & (std::uint64_t{1} << index))) continue;
            sweep(slots_[level][index]);
            if (slots_[level][index].empty()) occupied_[level] &= ~(std::uint64_t{1} << index);
        }
    }
    sweep(far_);
}

}  // namespace engine
