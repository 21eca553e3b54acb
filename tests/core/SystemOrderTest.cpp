#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> g_calls;

// Notes each hook it takes part in as "<name>.<hook>".
class NotingSystem : public EngineSystem {
public:
    NotingSystem(std::string name, SystemOrder order) : name_(std::move(name)), order_(order) {}
    SystemOrder order() const override { return order_; }
    void PhysicsStep() override { Note("physics"); }
    void ProcessInput() override { Note("input"); }
    void AfterUpdate() override { Note("after"); }
    void Render() override { Note("render"); }
    void Note(const char* hook) { g_calls.push_back(name_ + "." + hook); }

private:
    std::string name_;
    SystemOrder order_;
};

template <int N>
struct Tagged : NotingSystem {
    using NotingSystem::NotingSystem;
};

// Adds another system the first time its input hook runs.
class AddsASystem : public NotingSystem {
public:
    explicit AddsASystem(World& world) : NotingSystem("adder", SystemOrder::Ui), world_(world) {}
    void ProcessInput() override {
        Note("input");
        if (added_) return;
        added_ = true;
        world_.Add(std::make_unique<Tagged<9>>("early", SystemOrder::Input));
    }

private:
    World& world_;
    bool added_ = false;
};

// Takes part in the input and render hooks only.
class InputAndRender : public EngineSystem {
public:
    explicit InputAndRender(SystemOrder order) : order_(order) {}
    SystemOrder order() const override { return order_; }
    void ProcessInput() override { g_calls.push_back("some.input"); }
    void Render() override { g_calls.push_back("some.render"); }

private:
    SystemOrder order_;
};

// Its hooks come from its base.
class Inherits : public InputAndRender {
public:
    Inherits() : InputAndRender(SystemOrder::Physics) {}
};

using Calls = std::vector<std::string>;

TEST(SystemOrderTest, SystemsRunInTheirDeclaredOrderNotTheOrderTheyWereAdded) {
    TestWorld tw(0.02);  // one physics step a frame
    tw->Add(std::make_unique<Tagged<1>>("render", SystemOrder::Render));
    tw->Add(std::make_unique<Tagged<2>>("ui", SystemOrder::Ui));
    tw->Add(std::make_unique<Tagged<3>>("input", SystemOrder::Input));
    g_calls.clear();
    tw.Frame();
    EXPECT_EQ(g_calls, (Calls{"input.physics", "ui.physics", "render.physics",  //
                              "input.input", "ui.input", "render.input",        //
                              "input.after", "ui.after", "render.after",        //
                              "input.render", "ui.render", "render.render"}));
}

TEST(SystemOrderTest, ASystemAddedDuringAHookJoinsAtTheNextHookInItsPlace) {
    TestWorld tw(0.02);
    tw->Add(std::make_unique<AddsASystem>(tw.world()));
    g_calls.clear();
    tw.Frame();
    EXPECT_EQ(g_calls, (Calls{"adder.physics", "adder.input", "early.after", "adder.after",
                              "early.render", "adder.render"}));
}

// Each hook runs the systems that take part in it, whichever of their classes overrides it,
// in the declared order among them.
TEST(SystemOrderTest, AHookRunsTheSystemsThatOverrideIt) {
    TestWorld tw(0.02);
    tw->Add(std::make_unique<Inherits>());
    tw->Add(std::make_unique<Tagged<1>>("ui", SystemOrder::Ui));
    tw->Add(std::make_unique<InputAndRender>(SystemOrder::Render));
    g_calls.clear();
    tw.Frame();
    EXPECT_EQ(g_calls, (Calls{"ui.physics",                               //
                              "ui.input", "some.input", "some.input",     //
                              "ui.after",                                 //
                              "ui.render", "some.render", "some.render"}));
}

// Systems are found by their own type: one world's are not another's, a type never added is
// not found (nor one that shares a base with an added one), and adding a type again finds the
// newer one.
TEST(SystemOrderTest, GetFindsTheSystemLastAddedAsThatTypeInThatWorldOnly) {
    TestWorld first(0.02);
    auto* one = first->Add(std::make_unique<Tagged<1>>("one", SystemOrder::Ui));
    EXPECT_EQ(first->Get<Tagged<1>>(), one);
    EXPECT_EQ(first->Get<Tagged<2>>(), nullptr);
    EXPECT_EQ(first->Get<NotingSystem>(), nullptr);
    {
        World second;
        EXPECT_EQ(second.Get<Tagged<1>>(), nullptr);
        auto* two = second.Add(std::make_unique<Tagged<2>>("two", SystemOrder::Ui));
        EXPECT_EQ(second.Get<Tagged<2>>(), two);
        EXPECT_EQ(first->Get<Tagged<2>>(), nullptr);
    }
    auto* again = first->Add(std::make_unique<Tagged<1>>("again", SystemOrder::Render));
    EXPECT_EQ(first->Get<Tagged<1>>(), again);
    g_calls.clear();
    first.Frame();  // both run: adding a type again does not drop the first one
    EXPECT_EQ(g_calls.front(), "one.physics");
    EXPECT_EQ(g_calls[1], "again.physics");
}

}  // namespace
