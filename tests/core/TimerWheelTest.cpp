#include "engine/core/TimerWheel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using engine::TimerWheel;

namespace {

using Timer = TimerWheel::Timer;

bool Earlier(const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
}

// What a priority queue would give: every pending timer due by `limit`, in order.
std::vector<Timer> TakeFromModel(std::vector<Timer>& pending, double limit) {
    std::vector<Timer> due;
    std::erase_if(pending, [&](const Timer& t) {
        if (!(t.due <= limit)) return false;
        due.push_back(t);
        return true;
    });
    std::sort(due.begin(), due.end(), Earlier);
    return due;
}

std::vector<std::uint64_t> Sequences(const std::vector<Timer>& timers) {
    std::vector<std::uint64_t> out;
    for (const Timer& t : timers) out.push_back(t.sequence);
    return out;
}

enum class Dues {
    AnyLength,
    Clustered,  // a few values a frame apart, as staggered routines have
    Dense,      // within a few ticks, against clocks that stop inside a tick
};

struct ModelCase {
    const char* name;
    unsigned seed;
    int maxAdds;  // timers added per frame: 0 to maxAdds - 1
    Dues dues;
    int frames;
    // Waits are begun and dropped from inside the visit, as resumed routines do.
    bool whileTaking = false;
};

// Random waits from a frame to years, ties, waits already due, and never-due ones, against
// frames of varying length and long jumps of the clock; now and then the waits of stopped
// routines are dropped.
void RunAgainstModel(const ModelCase& c) {
    std::mt19937_64 random(c.seed);
    TimerWheel wheel;
    std::vector<Timer> model;
    std::uint64_t sequence = 0;
    double now = 0;
    const double lengths[] = {0, 1.0 / 256, 0.01, 1.0 / 60, 0.25, 1, 30, 3600, 1e6, 3e8};
    for (int frame = 0; frame < c.frames; ++frame) {
        int adds = static_cast<int>(random() % static_cast<unsigned>(c.maxAdds));
        for (int i = 0; i < adds; ++i) {
            double length = lengths[random() % std::size(lengths)];
            double due = now + length * std::uniform_real_distribution<double>(0, 1)(random);
            if (c.dues == Dues::Clustered) {
                // Waits of whole frames less a quarter, from clocks that are sums of frames:
                // several runs of equal due times share each tick.
                due = now + static_cast<double>(1 + random() % 8) / 60 - 1.0 / 240;
            } else if (c.dues == Dues::Dense) {
                // Many waits to a tick, due and not yet due ones mixed in the tick the clock
                // stops in.
                due = now + std::uniform_real_distribution<double>(0, 3.0 / 256)(random);
            }
            switch (random() % 20) {
                case 0: due = std::numeric_limits<double>::infinity(); break;
                case 1: due = std::numeric_limits<double>::quiet_NaN(); break;
                case 2: due = now - 1; break;              // already late
                case 3: due = now + 1.0 / 60; break;       // ties with others
                default: break;
            }
            Timer t{due, ++sequence, static_cast<std::uint32_t>(sequence), 1};
            wheel.Insert(t);
            model.push_back(t);
        }
        if (frame % 97 == 96) {
            auto stopped = [](const Timer& t) { return t.sequence % 3 == 0; };
            wheel.RemoveIf(stopped);
            std::erase_if(model, stopped);
        }
        double step = c.dues == Dues::Clustered ? 1.0 / 60
                      : c.dues == Dues::Dense
                          ? std::uniform_real_distribution<double>(0, 1.0 / 256)(random)
                      : random() % 50 == 0 ? lengths[random() % std::size(lengths)]
                                           : std::uniform_real_distribution<double>(0, 0.05)(random);
        now += step;
        std::vector<Timer> got;
        if (!c.whileTaking) {
            wheel.TakeDue(now, got);
            ASSERT_EQ(Sequences(got), Sequences(TakeFromModel(model, now))) << "frame " << frame;
            ASSERT_EQ(wheel.size(), model.size());
            continue;
        }
        const std::vector<Timer> expected = TakeFromModel(model, now);
        std::vector<const Timer*> soon, later;  // the look-ahead, checked once all is visited
        std::vector<Timer> soonSeen, laterSeen;
        wheel.TakeDue(now, [&](const Timer& t, const Timer* s, const Timer* l) {
            got.push_back(t);
            soonSeen.push_back(s ? *s : Timer{0, 0, 0, 0});
            laterSeen.push_back(l ? *l : Timer{0, 0, 0, 0});
            soon.push_back(s);
            later.push_back(l);
            // Each visited wait is begun again, the way a routine waits once more.
            if (random() % 2) {
                const double length = lengths[random() % std::size(lengths)];
                Timer again{now + 1e-9 + length, ++sequence, t.slot, 1};
                wheel.Insert(again);
                model.push_back(again);
            }
            if (random() % 500 == 0) {
                auto stopped = [](const Timer& w) { return w.sequence % 5 == 0; };
                wheel.RemoveIf(stopped);
                std::erase_if(model, stopped);
            }
        });
        ASSERT_EQ(Sequences(got), Sequences(expected)) << "frame " << frame;
        ASSERT_EQ(wheel.size(), model.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            const std::size_t s = i + TimerWheel::kSoon, l = i + TimerWheel::kLater;
            ASSERT_EQ(soon[i] != nullptr, s < got.size()) << "frame " << frame << " wait " << i;
            ASSERT_EQ(later[i] != nullptr, l < got.size()) << "frame " << frame << " wait " << i;
            if (soon[i]) {
                ASSERT_EQ(soonSeen[i].sequence, got[s].sequence);
            }
            if (later[i]) {
                ASSERT_EQ(laterSeen[i].sequence, got[l].sequence);
            }
        }
    }
}

TEST(TimerWheelTest, GivesWhatAPriorityQueueWouldInTheSameOrder) {
    const ModelCase cases[] = {
        {"sparse, any length", 7, 6, Dues::AnyLength, 4000},
        {"bursts, any length", 11, 300, Dues::AnyLength, 400},
        {"bursts, a few frames apart", 13, 300, Dues::Clustered, 400},
        {"bursts, a few ticks apart", 17, 300, Dues::Dense, 400},
        {"begun again while taken, any length", 19, 300, Dues::AnyLength, 400, true},
        {"begun again while taken, a few frames apart", 23, 300, Dues::Clustered, 400, true},
        {"begun again while taken, a few ticks apart", 29, 300, Dues::Dense, 400, true},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunAgainstModel(c);
    }
}

TEST(TimerWheelTest, ATimerInsideTheCurrentTickWaitsForItsTime) {
    TimerWheel wheel;
    wheel.Insert(Timer{10.0 + 1e-3, 1, 1, 1});  // same 1/256 s tick as 10.0
    std::vector<Timer> got;
    wheel.TakeDue(10.0, got);
    EXPECT_TRUE(got.empty());
    wheel.TakeDue(10.0 + 1e-3, got);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(wheel.size(), 0u);
}

// A lone wait among frames where nothing is due, which the wheel passes without walking its
// levels: it must still come out in the first frame its time is reached, never earlier, from
// every level and from beyond the top one, with frames stepping over the starts of the slots
// it is brought down through.
TEST(TimerWheelTest, ALoneWaitIsTakenOnTimeFromAnyLevel) {
    struct Case {
        double start, length, frame;
    };
    const Case cases[] = {
        {0, 0.5 / 256, 1.0 / 60},  // inside the first tick
        {0, 0.39, 1.0 / 60},       // one level up: frames cross its slot before its tick
        {2.0, 1.0, 1.0 / 60},
        {5.5, 40, 0.7},
        {100, 3600, 37.3},
        {0.25, 1e6, 9001.5},
        {3, 1e8, 1.3e6},
        {7, 3e8, 4.1e6},  // beyond the top level
        {1e6, 2e9, 3.3e7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wait of " << c.length << " s from " << c.start);
        TimerWheel wheel;
        std::vector<Timer> got;
        double now = 0;
        // Empty frames first, so the clock is not at the wheel's start.
        for (; now < c.start; now += c.frame) wheel.TakeDue(now, got);
        const double due = now + c.length;
        wheel.Insert(Timer{due, 1, 1, 1});
        for (; now < due; now += c.frame) {
            wheel.TakeDue(now, got);
            ASSERT_TRUE(got.empty()) << "taken at " << now << ", due at " << due;
        }
        wheel.TakeDue(now, got);
        ASSERT_EQ(got.size(), 1u) << "not taken at " << now << ", due at " << due;
        EXPECT_EQ(wheel.size(), 0u);
    }
}

}  // namespace

// Waits of 1 to 64 frames, each taken wait begun again, as staggered routines do: what the
// wheel holds must follow what waits, not grow slot by slot as the clock goes round.
TEST(TimerWheelTest, MemoryFollowsWhatWaitsNotWhatWentThrough) {
    constexpr int kWaits = 10000;
    const double frame = 1.0 / 60;
    auto wait = [&](std::uint32_t slot) { return (1 + slot % 64) * frame - frame / 4; };
    TimerWheel wheel;
    std::uint64_t sequence = 0;
    for (std::uint32_t slot = 0; slot < kWaits; ++slot)
        wheel.Insert(Timer{wait(slot), ++sequence, slot, 1});
    double now = 0;
    std::vector<Timer> due;
    std::size_t most = 0;
    for (int f = 0; f < 600; ++f) {
        now += frame;
        due.clear();
        wheel.TakeDue(now, due);
        for (const Timer& t : due) wheel.Insert(Timer{now + wait(t.slot), ++sequence, t.slot, 1});
        ASSERT_EQ(wheel.size(), static_cast<std::size_t>(kWaits));
        most = std::max(most, wheel.ReservedBytes());
    }
    EXPECT_LE(most, 2 * kWaits * sizeof(Timer) + 256 * 1024);
}
