#include "engine/core/RunContext.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

std::atomic<RunContext*> g_current{nullptr};

}  // namespace

RunContext::RunContext(DefaultTag) {}

RunContext::RunContext() : previous_(g_current.load(std::memory_order_acquire)) {
    g_current.store(this, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

RunContext::~RunContext() {
    DestroyAll();
    // Contexts nest like scopes; the previous one (or the default) is current again.
    if (g_current.load(std::memory_order_acquire) == this)
        g_current.store(previous_, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

RunContext& RunContext::Current() {
    if (RunContext* current = g_current.load(std::memory_order_acquire)) return *current;
    static RunContext process{DefaultTag{}};
    return process;
}

std::size_t RunContext::NewSlot() {
    static std::atomic<std::size_t> next{0};
    std::size_t slot = next.fetch_add(1, std::memory_order_relaxed);
    if (slot >= kMaxSlots) {
        // Declarations are made at start-up, so this shows on the first run of any build.
        std::fputs("RunContext: more per-run values than kMaxSlots; raise it\n", stderr);
        std::abort();
    }
    return slot;
}

void* RunContext::Create(std::size_t slot, Make make, Destroy destroy, const void* declaration) {
    std::lock_guard lock(mutex_);
    if (void* v = values_[slot].load(std::memory_order_acquire)) return v;  // made meanwhile
    void* v = make(declaration);
    destroyers_[slot] = destroy;
    made_.push_back(slot);
    values_[slot].store(v, std::memory_order_release);
    return v;
}

void RunContext::Drop(std::size_t slot) {
    void* v = nullptr;
    Destroy destroy = nullptr;
    {
        std::lock_guard lock(mutex_);
        v = values_[slot].exchange(nullptr, std::memory_order_acq_rel);
        if (!v) return;
        destroy = destroyers_[slot];
        std::erase(made_, slot);
    }
    generation_.fetch_add(1, std::memory_order_acq_rel);
    destroy(v);  // outside the lock: a destructor may use other per-run values
}

void RunContext::DestroyAll() {
    // Newest first; a destructor that makes a value again only adds to the list.
    for (;;) {
        std::size_t slot;
        {
            std::lock_guard lock(mutex_);
            if (made_.empty()) return;
            slot = made_.back();
        }
        Drop(slot);
    }
}

}  // namespace engine
