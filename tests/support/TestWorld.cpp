/*
 * Steps a test's world by hand, moving the real-time clock before each frame runs.
 */
#include "tests/support/TestWorld.h"

namespace testing_support {

TestWorld::TestWorld(double frameLength)
    : world_(std::make_unique<engine::World>()), frameLength_(frameLength) {
    world_->SetRealClock([this] { return realTime_; });
}

TestWorld::~TestWorld() { world_.reset(); }

void TestWorld::Frame(double seconds) {
    realTime_ += seconds;
    world_->Frame(seconds);
}

void TestWorld::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void TestWorld::Advance(double seconds) {
    // The 1e-9 absorbs rounding: sixty 1/60 frames summing to just under 1.0 would otherwise need
    // a sixty-first.
    double end = world_->time().exactTime + seconds - 1e-9;
    while (world_->time().exactTime < end) Frame();
}

}  // namespace testing_support
