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

// Random waits from a frame to years, ties, waits already due, and never-due ones, against
// frames of varying length and long jumps of the clock.
TEST(TimerWheelTest, GivesWhatAPriorityQueueWouldInTheSameOrder) {
    std::mt19937_64 random(7);
    TimerWheel wheel;
    std::vector<Timer> model;
    std::uint64_t sequence = 0;
    double now = 0;
    const double lengths[] = {0, 1.0 / 256, 0.01, 1.0 / 60, 0.25, 1, 30, 3600, 1e6, 3e8};
    for (int frame = 0; frame < 4000; ++frame) {
        int adds = static_cast<int>(random() % 6);
        for (int i = 0; i < adds; ++i) {
            double length = lengths[random() % std::size(lengths)];
            double due = now + length * std::uniform_real_distribution<double>(0, 1)(random);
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
        double step = random() % 50 == 0 ? lengths[random() % std::size(lengths)]
                                         : std::uniform_real_distribution<double>(0, 0.05)(random);
        now += step;
        std::vector<Timer> got;
        wheel.TakeDue(now, got);
        ASSERT_EQ(Sequences(got), Sequences(TakeFromModel(model, now))) << "frame " << frame;
        ASSERT_EQ(wheel.size(), model.size());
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

}  // namespace
