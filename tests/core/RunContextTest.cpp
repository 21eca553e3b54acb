/*
 * Checks that PerRun values, the random generator and event subscribers belong to the RunContext
 * that is current. Constructing a context makes it current and leaving its scope brings the outer
 * one back, so the tests nest scopes and compare what each level sees. Witness values record their
 * destruction in a journal kept outside the runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/PerRunEvent.h"
#include "engine/core/RunContext.h"
#include "engine/core/Random.h"

namespace {

using engine::PerRun;
using engine::RunContext;

PerRun<int> counter{5};
// Outside every run, so that it sees the runs' values go.
std::vector<std::string> journal;

// Writes into the journal when it goes.
struct Witness {
    std::string name;
    explicit Witness(std::string n = "") : name(std::move(n)) {}
    Witness(const Witness&) = default;
    ~Witness() {
        // A Witness without a name leaves no entry.
        if (!name.empty()) journal.push_back(name);
    }
};
// Declared after journal, so at program exit these go before it and a Witness they hold can still
// write there.
PerRun<Witness> first{"first"};
PerRun<Witness> second{"second"};

TEST(RunContextTest, EachRunStartsFromTheInitialValuesAndTheOuterRunComesBack) {
    RunContext outer;
    counter = 7;
    {
        RunContext inner;
        EXPECT_EQ(counter, 5) << "a new run starts from the declared value";
        counter = 9;
        EXPECT_EQ(&RunContext::Current(), &inner);
    }
    EXPECT_EQ(&RunContext::Current(), &outer);
    EXPECT_EQ(counter, 7) << "the inner run's writes went with it";
}

TEST(RunContextTest, ValuesGoNewestFirstAndADroppedValueIsMadeAfresh) {
    journal.clear();
    {
        RunContext run;
        (void)second.value();
        (void)first.value();
        journal.clear();  // the copies made from the initial values
        counter = 1;
        run.Drop(counter);
        EXPECT_FALSE(run.Has(counter));
        EXPECT_EQ(counter, 5) << "made again from the declared value";
        EXPECT_TRUE(run.Has(counter));
    }
    // second was made before first, so newest-first destruction writes first and then second.
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
}

TEST(RunContextTest, TheRandomGeneratorIsPerRun) {
    RunContext outer;
    engine::Random::InitState(3);
    std::uint32_t expected;
    {
        RunContext probe;
        engine::Random::InitState(3);
        // The probe run gives the first draw after seed 3, which the outer run must still produce
        // later.
        expected = engine::Random::NextBits();
    }
    {
        RunContext other;
        engine::Random::InitState(99);
        (void)engine::Random::NextBits();
    }
    EXPECT_EQ(engine::Random::NextBits(), expected) << "another run did not move this one's state";
}

TEST(RunContextTest, ThreadsMakingTheSameValueShareOne) {
    RunContext run;
    PerRun<std::vector<int>>* shared = new PerRun<std::vector<int>>();  // a fresh slot
    std::vector<std::vector<int>*> seen(8);
    std::vector<std::thread> threads;
    // Each thread writes its own element of seen, so the results need no lock; the joins come
    // before they are read.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = &shared->value(); });
    for (auto& t : threads) t.join();
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
    // The value is dropped while its slot still exists, because run outlives the slot deleted
    // next.
    run.Drop(*shared);
    delete shared;
}

TEST(RunContextTest, AnEventsSubscribersBelongToItsRun) {
    static engine::PerRunEvent changed;
    int calls = 0;
    RunContext outer;
    // calls is declared before outer, so the captured reference stays valid for as long as the run
    // holds the subscriber.
    changed.Subscribe(&calls, [&calls] { ++calls; });
    {
        RunContext inner;
        EXPECT_FALSE(changed.HasSubscribers());
        changed.Raise();
    }
    changed.Raise();
    EXPECT_EQ(calls, 1);
}

}  // namespace
