/*
 * Checks an event that holds its subscribers by key: first objects paired with a member function,
 * then bare addresses used from many threads at once. Listener counts what it hears, and the
 * threaded test counts calls in an atomic because Raise runs on the main thread while others
 * subscribe.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Listener : public Component {
public:
    int heard = 0;
    void OnSignal() { ++heard; }
};

TEST(MulticastEventTest, SubscribeByObjectAndMember) {
    TestWorld tw;
    MulticastEvent signal;
    auto* a = tw->CreateObject("A")->AddComponent<Listener>();
    auto* b = tw->CreateObject("B")->AddComponent<Listener>();
    signal.Subscribe<&Listener::OnSignal>(a);
    signal.Subscribe<&Listener::OnSignal>(b);
    signal.Raise();
    signal.Unsubscribe<&Listener::OnSignal>(a);
    signal.Raise();
    EXPECT_EQ(a->heard, 1);
    EXPECT_EQ(b->heard, 2);
    // A destroyed subscriber that forgot to unsubscribe is skipped, not called.
    Destroy(b->gameObject());
    tw.Frame();
    signal.Raise();
    // The entry left is b's: Raise passes over it but does not remove it, so it still counts.
    EXPECT_EQ(signal.SubscriberCount(), 1u);
}

TEST(MulticastEventTest, ConcurrentSubscribersAreNeverLost) {
    MulticastEvent signal;
    std::atomic<int> calls{0};
    constexpr int kThreads = 8, kEach = 200;
    std::vector<int> keys(kThreads * kEach);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Each subscription needs a key of its own, here the address of its element: t =
                // 3, i = 5 gives keys[605]. The vector is sized beforehand, so these addresses
                // stay put.
                int* key = &keys[static_cast<std::size_t>(t * kEach + i)];
                signal.Subscribe(key, [&calls] { ++calls; });
                if (i % 2) signal.Unsubscribe(key);
            }
        });
    }
    for (int i = 0; i < 50; ++i) signal.Raise();  // raising while others subscribe
    for (auto& th : threads) th.join();
    EXPECT_EQ(signal.SubscriberCount(), static_cast<std::size_t>(kThreads * kEach / 2));
    // How many calls the earlier raises made depends on thread timing, so the count starts afresh.
    calls = 0;
    signal.Raise();
    EXPECT_EQ(calls.load(), kThreads * kEach / 2);
}

// ---- cloning ----

}  // namespace
