#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace testing_support {

// A world for tests: frames of a fixed length, a real-time clock that advances with them
// (or by hand), and the log captured.
class TestWorld {
public:
    explicit TestWorld(double frameLength = 1.0 / 60.0);
    ~TestWorld();

    engine::World& world() { return *world_; }
    engine::World* operator->() { return world_.get(); }
    engine::LogCapture& log() { return log_; }

    void Frame() { Frame(frameLength_); }
    void Frame(double seconds);
    void Frames(int count);
    // Runs frames until at least this much game time has passed.
    void Advance(double seconds);

    double realTime() const { return realTime_; }
    void AdvanceRealTime(double seconds) { realTime_ += seconds; }
    void SetFrameLength(double seconds) { frameLength_ = seconds; }

private:
    engine::LogCapture log_;
    std::unique_ptr<engine::World> world_;
    double frameLength_;
    double realTime_ = 0;
};

}  // namespace testing_support
