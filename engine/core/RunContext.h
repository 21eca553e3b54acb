#pragma once

#include <array>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class PerRun;

// Everything one run of the game keeps outside its world: application settings, the random
// generator, the preference store in use, the game's caches, its single-instance handles, the
// ad layer. The host owns one for the length of a run; a test makes one and gets a fresh start
// (`RunContext run;`). While it lives it is the current context, and it puts the previous one
// back when it goes; before any is made, a default one for the whole process is current.
//
// Adding per-run state: declare it as an `engine::PerRun<T>` (a static member or a variable
// in a source file), optionally with its initial value, and use it like the value itself:
//
//     static engine::PerRun<bool> firstVisit;              // in the class
//     engine::PerRun<bool> Menu::firstVisit{true};         // in its source file
//     if (firstVisit) { firstVisit = false; ... }
//
// Nothing else: each context makes its own copy from the initial value on first use and
// destroys it with itself, newest first. Events and object handles have their own wrappers
// (PerRunEvent, PerRunRef) so that their call sites read as before. The values are reached
// from any thread; making one is locked, reading one afterwards is a single atomic load, but
// the value itself is as thread-safe as its type.
class RunContext {
public:
    RunContext();
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    static RunContext& Current();
    // Grows whenever the current context changes (one is made or goes) or a value is dropped:
    // a per-run value read while this read N is still the current run's value while it reads
    // N, so a reader may keep it instead of looking it up again.
    static std::uint64_t generation() { return generation_.load(std::memory_order_acquire); }

    // Destroys this run's value of `state` now (the next use makes it afresh), for what must go
    // before the rest of the run, such as threads that call into the world.
    template <class T>
    void Drop(const PerRun<T>& state) {
        Drop(state.slot_);
    }

    // Whether this run has made its value of `state` yet.
    template <class T>
    bool Has(const PerRun<T>& state) const {
        return Find(state.slot_) != nullptr;
    }

    static constexpr std::size_t kMaxSlots = 256;

private:
    template <class T>
    friend class PerRun;

    struct DefaultTag {};
    explicit RunContext(DefaultTag);

    using Make = void* (*)(const void* declaration);
    using Destroy = void (*)(void* value);

    static std::size_t NewSlot();
    void* Find(std::size_t slot) const { return values_[slot].load(std::memory_order_acquire); }
    void* Create(std::size_t slot, Make make, Destroy destroy, const void* declaration);
    void Drop(std::size_t slot);
    void DestroyAll();

    std::array<std::atomic<void*>, kMaxSlots> values_{};
    std::array<Destroy, kMaxSlots> destroyers_{};
    std::vector<std::size_t> made_;  // slots in the order their values were made
    std::mutex mutex_;
    RunContext* previous_ = nullptr;

    static inline std::atomic<std::uint64_t> generation_{0};
};

// One per-run value of type T (see RunContext). Reads and writes go to the current context.
template <class T>
class PerRun {
public:
    PerRun()
        requires std::default_initializable<T>
        : slot_(RunContext::NewSlot()) {}
    template <class... Args>
        requires std::constructible_from<T, Args...> && std::copy_constructible<T>
    explicit PerRun(Args&&... initial)
        : slot_(RunContext::NewSlot()), initial_(std::in_place, std::forward<Args>(initial)...) {}
    PerRun(const PerRun&) = delete;
    PerRun& operator=(const PerRun&) = delete;

    T& value() const {
        RunContext& run = RunContext::Current();
        if (void* v = run.Find(slot_)) return *static_cast<T*>(v);
        return *static_cast<T*>(run.Create(slot_, &MakeValue, &DestroyValue, this));
    }
    operator T&() const { return value(); }  // NOLINT: stands for the value
    T* operator->() const { return &value(); }

    template <class U>
        requires std::assignable_from<T&, U&&>
    PerRun& operator=(U&& v) {
        value() = std::forward<U>(v);
        return *this;
    }

private:
    friend class RunContext;

    static void* MakeValue(const void* declaration) {
        const auto& self = *static_cast<const PerRun*>(declaration);
        if constexpr (std::copy_constructible<T>) {
            if (self.initial_) return new T(*self.initial_);
        }
        if constexpr (std::default_initializable<T>) return new T();
        else return nullptr;  // unreachable: such a T always has its initial value
    }
    static void DestroyValue(void* v) { delete static_cast<T*>(v); }

    const std::size_t slot_;
    std::optional<T> initial_;
};

}  // namespace engine
