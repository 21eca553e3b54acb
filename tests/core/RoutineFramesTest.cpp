/*
 * Checks how RoutineFrames hands out, reuses and counts memory blocks. Each test allocates through
 * the static interface and returns its blocks with the size they were requested with. The live
 * count belongs to the thread, so tests compare it with a value read at their start rather than
 * with zero.
 */
#include "engine/core/RoutineFrames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using engine::RoutineFrames;

namespace {

std::uintptr_t Address(void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Freed frames are handed out again lowest address first, so routines started together sit
// together whatever order the earlier ones stopped in.
TEST(RoutineFramesTest, ReusesTheLowestFreeBlockOfTheSameSize) {
    // Routines elsewhere on this thread may already hold blocks, so the counts below are relative
    // to this one.
    const std::size_t live = RoutineFrames::LiveOnThisThread();
    std::vector<void*> blocks;
    for (int i = 0; i < 10; ++i) {
        void* p = RoutineFrames::Allocate(80);
        ASSERT_EQ(Address(p) % 16, 0u);
        std::memset(p, 0xab, 80);  // the whole block is usable
        blocks.push_back(p);
    }
    void* other = RoutineFrames::Allocate(200);  // another size class
    EXPECT_EQ(RoutineFrames::LiveOnThisThread(), live + 11);

    RoutineFrames::Free(blocks[7], 80);
    RoutineFrames::Free(blocks[3], 80);
    RoutineFrames::Free(other, 200);
    void* first = RoutineFrames::Allocate(80);
    void* second = RoutineFrames::Allocate(80);
    // Expecting blocks[3] before blocks[7] relies on the ten blocks having been handed out at
    // rising addresses.
    EXPECT_EQ(first, blocks[3]);
    EXPECT_EQ(second, blocks[7]);
    void* again = RoutineFrames::Allocate(200);
    EXPECT_EQ(again, other);

    RoutineFrames::Free(again, 200);
    for (int i = 0; i < 10; ++i)
        if (i != 3 && i != 7) RoutineFrames::Free(blocks[i], 80);
    RoutineFrames::Free(first, 80);
    RoutineFrames::Free(second, 80);
    EXPECT_EQ(RoutineFrames::LiveOnThisThread(), live);
}

TEST(RoutineFramesTest, BlocksOfOneSizeNeverOverlapAcrossChunks) {
    // More than one chunk's worth, so a second chunk is carved and the first is refilled.
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 3000; ++i) {
        auto* p = static_cast<unsigned char*>(RoutineFrames::Allocate(96));
        // The stamp stays below 251 to fit a byte, and neighbouring blocks get different ones:
        // block 300 holds 49, block 301 holds 50.
        std::memset(p, static_cast<int>(i % 251), 96);
        blocks.push_back(p);
    }
    for (std::size_t i = 0; i < blocks.size(); i += 2) RoutineFrames::Free(blocks[i], 96);
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        blocks[i] = static_cast<unsigned char*>(RoutineFrames::Allocate(96));
        std::memset(blocks[i], static_cast<int>(i % 251), 96);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Checking the first and last byte shows an overlap at either end, as the later write
        // would have replaced the stamp.
        ASSERT_EQ(blocks[i][0], i % 251) << i;
        ASSERT_EQ(blocks[i][95], i % 251) << i;
    }
    for (unsigned char* p : blocks) RoutineFrames::Free(p, 96);
}

TEST(RoutineFramesTest, LargeFramesGoToTheGeneralAllocator) {
    const std::size_t live = RoutineFrames::LiveOnThisThread();
    // One byte past the pooled limit is the smallest size that leaves the live count unchanged.
    void* big = RoutineFrames::Allocate(RoutineFrames::kLargestPooled + 1);
    EXPECT_EQ(RoutineFrames::LiveOnThisThread(), live);
    RoutineFrames::Free(big, RoutineFrames::kLargestPooled + 1);
}

TEST(RoutineFramesDeathTest, AFrameFreedTwiceStopsTheProgram) {
    EXPECT_DEATH(
        {
            void* p = RoutineFrames::Allocate(64);
            RoutineFrames::Free(p, 64);
            RoutineFrames::Free(p, 64);
        },
        "freed twice");
}

}  // namespace
