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
    std::size_t size() const { return size_; }

private:
    static constexpr int kBits = 6;
    static constexpr std::uint64_t kSlots = 1u << kBits;
    static constexpr int kLevels = 6;  // 2^36 ticks: about eight and a half years
    static constexpr double kTicksPerSecond = 256;

    struct Entry {
        Timer timer;
        std::uint64_t tick;
    };
    using Slot = std::vector<Entry>;

    static std::uint64_t TickOf(double seconds);
    void Place(const Entry& entry);
    void Cascade();
    std::uint64_t NextWork(bool& cascade) const;
    void Drain(Slot& slot, std::vector<Timer>& out);

    std::uint64_t now_ = 0;  // every tick before this one has been taken
    std::array<std::array<Slot, kSlots>, kLevels> slots_;
    std::array<std::uint64_t, kLevels> occupied_{};  // one bit per non-empty slot
    Slot far_;  // beyond the top level, or never due (an infinite or NaN wait)
    std::size_t size_ = 0;
};

}  // namespace engine
