/*
 * Checks that jobs handed to the dispatcher run in the order they were added, on the thread that
 * drives the frames. The fixture creates one dispatcher, calls Init and runs a frame before each
 * test body; the tests then add jobs and step the queue with tw.Frame(). They cover a normal
 * drain, a job that throws, a second dispatcher, and eight threads adding jobs while frames run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/World.h"
#include "game/app/MainThreadDispatcher.h"
#include "tests/support/TestWorld.h"

using namespace game;
using testing_support::TestWorld;

namespace {

class DispatcherTest : public ::testing::Test {
protected:
    TestWorld tw;
    MainThreadDispatcher* dispatcher = nullptr;
    void SetUp() override {
        dispatcher = tw->CreateObject("Dispatcher")->AddComponent<MainThreadDispatcher>();
        dispatcher->Init();
        tw.Frame();
    }
};

TEST_F(DispatcherTest, RunsJobsInOrderAndJobsAddedWhileDraining) {
    std::vector<std::string> ran;
    dispatcher->AddJob([&] { ran.push_back("A"); });
    dispatcher->AddJob([&] {
        ran.push_back("B");
        dispatcher->AddJob([&] { ran.push_back("B2"); });
    });
    dispatcher->AddJob(nullptr);  // an empty job is skipped
    dispatcher->AddJob([&] { ran.push_back("C"); });
    tw.Frame();
    // B2 joins the back of the queue while B runs, so it comes after C, yet in the same frame: the
    // drain goes on until the queue is empty.
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C", "B2"}));
    tw.Frame();  // an empty queue does nothing
    EXPECT_EQ(ran.size(), 4u);
    // A frame that found the queue empty does not keep later jobs waiting.
    dispatcher->AddJob([&] { ran.push_back("D"); });
    EXPECT_EQ(dispatcher->PendingJobs(), 1u);
    tw.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C", "B2", "D"}));
    EXPECT_EQ(dispatcher->PendingJobs(), 0u);
}

TEST_F(DispatcherTest, AThrowingJobEndsTheFramesDrainAndKeepsTheRest) {
    std::vector<std::string> ran;
    dispatcher->AddJob([&] { ran.push_back("A"); });
    dispatcher->AddJob([] { throw std::runtime_error("job failed"); });
    dispatcher->AddJob([&] { ran.push_back("C"); });
    tw.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"A"}));
    // The throwing job has already left the queue, so only C is pending and the next frame does
    // not throw again.
    EXPECT_EQ(dispatcher->PendingJobs(), 1u);
    EXPECT_TRUE(tw.log().Contains("job failed"));
    tw.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "C"}));
}

TEST_F(DispatcherTest, SecondDispatcherDestroysItselfAndTheFirstPersists) {
    dispatcher->AddJob([] {});
    auto* second = tw->CreateObject("Second")->AddComponent<MainThreadDispatcher>();
    // Taken before the frame that destroys the object; the Ref reads false afterwards.
    engine::Ref<engine::GameObject> secondObject = second->gameObject();
    second->Init();
    tw.Frame();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(MainThreadDispatcher::instance.get(), dispatcher);
    EXPECT_EQ(dispatcher->gameObject()->scene(), &tw->persistentScene());
}

TEST_F(DispatcherTest, ManyProducersEveryJobOnceInOrderPerProducer) {
    constexpr int kProducers = 8, kJobs = 100000;
    std::vector<std::vector<int>> seen(kProducers);
    std::atomic<int> done{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            // Producer p's jobs touch only seen[p], and they run on the main thread, so seen needs
            // no lock.
            for (int i = 0; i < kJobs; ++i) dispatcher->AddJob([&seen, p, i] { seen[p].push_back(i); });
            ++done;
        });
    }
    while (done.load() < kProducers) tw.Frame();  // the main thread drains meanwhile
    for (auto& t : producers) t.join();
    // Drains what was added after the loop's last frame.
    tw.Frame();
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<std::size_t>(kJobs));
        for (int i = 0; i < kJobs; ++i) ASSERT_EQ(seen[p][i], i);
    }
}

}  // namespace
