/*
 * Writes new volumes to a hundred playing, looping sources and compares a global allocation count
 * before and after, so the per-step volume path is held to zero heap use. One last one-shot then
 * proves that the counter would have noticed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::AllocationCount;
using testing_support::TestWorld;

namespace {

// Volume regulators write every regulated source's volume at every physics step.
TEST(VolumeNoAllocationTest, SettingTheVolumeOfPlayingSourcesAllocatesNothing) {
    TestWorld tw;
    auto clip = AudioClip::Silent("Loop", 1, 8000);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 100; ++i) {
        auto* s = tw->CreateObject("S" + std::to_string(i))->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetLoop(true);
        s->Play();
        s->PlayOneShot(clip);
        sources.push_back(s);
    }
    // Taken after all setup, since creating objects, playing and growing the vector may allocate.
    const std::size_t before = AllocationCount();
    for (int step = 0; step < 10; ++step)
        for (AudioSource* s : sources) s->SetVolume(step % 2 ? 0.3f : 0.7f);
    EXPECT_EQ(AllocationCount() - before, 0u);
    // The last step is 9, an odd one, so the final write was 0.3.
    EXPECT_FLOAT_EQ(sources[0]->volume(), 0.3f);
    // The counter does count: playing allocates.
    sources[0]->PlayOneShot(clip);
    EXPECT_GT(AllocationCount() - before, 0u);
}

}  // namespace
