#include "engine/core/RoutineFrames.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SF_ASAN 1
#endif
#endif

#if defined(SF_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

constexpr std::size_t kGrain = 16;  // the alignment operator new gives, and a frame needs
constexpr std::size_t kClasses = RoutineFrames::kLargestPooled / kGrain;
constexpr std::size_t kChunkBytes = 64 * 1024;  // also the chunks' alignment
constexpr std::size_t kLine = 64;
constexpr std::size_t kMaxBlocks = kChunkBytes / kGrain;
constexpr std::size_t kMaxWords = kMaxBlocks / 64;

// Freed blocks are poisoned under AddressSanitizer, so a frame used after it was destroyed
// is still reported as it would be with the general allocator.
void Poison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t size) {
#if defined(SF_ASAN)
    ASAN_POISON_MEMORY_REGION(p, size);
#endif
}
void Unpoison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t size) {
#if defined(SF_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(p, size);
#endif
}

// A chunk holds blocks of one size class after its header. Free blocks are bits, not a list
// through the blocks: taking one reads no cold memory, and the lowest free block is always
// the one taken, so frames are handed out in address order (what the cache prefetches).
struct Chunk {
    std::uint32_t sizeClass;
    std::uint32_t index;  // in its class's chunk list
    std::uint32_t blockBytes;
    std::uint32_t blocks;
    std::uint32_t freeCount;
    std::uint32_t words;
    std::uint64_t free[kMaxWords];  // a bit per block; set = free

    char* Block(std::size_t i) { return reinterpret_cast<char*>(this) + First() + i * blockBytes; }
    // Blocks start on a cache line, so a frame of 64 bytes or less is a line of its own.
    std::size_t First() const { return (sizeof(Chunk) + kLine - 1) / kLine * kLine; }
};

struct SizeClass {
    std::vector<Chunk*> chunks;
    std::vector<std::uint64_t> withFree;  // a bit per chunk that has a free block
    std::size_t firstWord = 0;            // words of withFree before this one are zero
};

Chunk* ChunkOf(void* block) {
    return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(block) &
                                    ~std::uintptr_t{kChunkBytes - 1});
}

void SetHasFree(SizeClass& c, std::size_t chunk, bool on) {
    std::vector<std::uint64_t>& bits = c.withFree;
    if (chunk / 64 >= bits.size()) bits.resize(chunk / 64 + 1, 0);
    if (on) {
        bits[chunk / 64] |= std::uint64_t{1} << (chunk % 64);
        c.firstWord = std::min(c.firstWord, chunk / 64);
    } else {
        bits[chunk / 64] &= ~(std::uint64_t{1} << (chunk % 64));
    }
}

struct Pool {
    SizeClass classes[kClasses];
    std::size_t live = 0;

    // Blocks still out (a world that outlives its thread) keep their chunks.
    ~Pool() {
        if (live == 0)
            for (SizeClass& c : classes)
                for (Chunk* chunk : c.chunks)
                    ::operator delete(chunk, std::align_val_t{kChunkBytes});
        gone = true;
    }

    Chunk* NewChunk(std::size_t sizeClass) {
        SizeClass& c = classes[sizeClass];
        c.chunks.reserve(c.chunks.size() + 1);  // so that a failure below loses nothing
        c.withFree.reserve(c.chunks.size() / 64 + 1);
        void* memory = ::operator new(kChunkBytes, std::align_val_t{kChunkBytes});
        auto* chunk = static_cast<Chunk*>(memory);
        chunk->sizeClass = static_cast<std::uint32_t>(sizeClass);
        chunk->index = static_cast<std::uint32_t>(c.chunks.size());
        chunk->blockBytes = static_cast<std::uint32_t>((sizeClass + 1) * kGrain);
        chunk->blocks = static_cast<std::uint32_t>((kChunkBytes - chunk->First()) / chunk->blockBytes);
        chunk->freeCount = chunk->blocks;
        chunk->words = (chunk->blocks + 63) / 64;
        for (std::uint32_t w = 0; w < kMaxWords; ++w) {
            const std::uint32_t from = w * 64;
            chunk->free[w] = from >= chunk->blocks ? 0
                             : chunk->blocks - from >= 64
                                 ? ~std::uint64_t{0}
                                 : (std::uint64_t{1} << (chunk->blocks - from)) - 1;
        }
        Poison(chunk->Block(0), chunk->blocks * chunk->blockBytes);
        c.chunks.push_back(chunk);
        SetHasFree(c, chunk->index, true);
        return chunk;
    }

    void* Take(std::size_t sizeClass) {
        SizeClass& c = classes[sizeClass];
        Chunk* chunk = nullptr;
        for (std::size_t& w = c.firstWord; w < c.withFree.size(); ++w) {
            if (c.withFree[w]) {
                chunk = c.chunks[w * 64 + static_cast<std::size_t>(std::countr_zero(c.withFree[w]))];
                break;
            }
        }
        if (!chunk) chunk = NewChunk(sizeClass);
        std::uint32_t w = 0;
        while (!chunk->free[w]) ++w;
        const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(chunk->free[w]));
        chunk->free[w] &= chunk->free[w] - 1;
        if (--chunk->freeCount == 0) SetHasFree(c, chunk->index, false);
        ++live;
        char* block = chunk->Block(i);
        Unpoison(block, chunk->blockBytes);
        return block;
    }

    void Give(void* block) {
        Chunk* chunk = ChunkOf(block);
        const std::size_t i =
            static_cast<std::size_t>(static_cast<char*>(block) - chunk->Block(0)) / chunk->blockBytes;
        std::uint64_t& word = chunk->free[i / 64];
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        if (word & bit) {
            std::fprintf(stderr, "routine frame %p freed twice\n", block);
            std::abort();
        }
        word |= bit;
        if (chunk->freeCount++ == 0) SetHasFree(classes[chunk->sizeClass], chunk->index, true);
        Poison(block, chunk->blockBytes);
        --live;
    }

    static thread_local bool gone;  // trivially destructible: readable after ~Pool
};

thread_local bool Pool::gone = false;
thread_local Pool t_pool;

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* RoutineFrames::Allocate(std::size_t size) {
    if (size == 0 || size > kLargestPooled || Pool::gone) return ::operator new(size);
    return t_pool.Take(ClassOf(size));
}

void RoutineFrames::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kLargestPooled) {
        ::operator delete(frame);
        return;
    }
    if (Pool::gone) return;  // the thread is ending; its chunks stay with the blocks still out
    t_pool.Give(frame);
}

std::size_t RoutineFrames::LiveOnThisThread() noexcept { return Pool::gone ? 0 : t_pool.live; }

}  // namespace engine
