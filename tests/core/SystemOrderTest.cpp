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

}  // namespace
