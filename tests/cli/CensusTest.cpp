#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli/Census.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::World;

class Needle : public engine::Component {};
class SharpNeedle : public Needle {};  // found as a needle too
class Thread : public engine::Component {};

// A small scene: a sewing box with a needle inside a (switched off) drawer, a needle and a
// thread on the table, and the persistent scene's pin cushion with a needle.
struct Sewing {
    GameObject* box;
    GameObject* drawer;
    GameObject* table;
    GameObject* cushion;
};

Sewing Build(World& world) {
    Sewing s;
    s.box = world.CreateObject("Box");
    s.drawer = world.CreateObject("Drawer", s.box);
    s.drawer->AddComponent<Needle>();
    s.drawer->SetActive(false);
    s.table = world.CreateObject("Table");
    s.table->AddComponent<SharpNeedle>();
    world.CreateObject("Spool", s.table)->AddComponent<Thread>();
    s.cushion = world.CreateObject("Cushion");
    s.cushion->AddComponent<Needle>();
    world.DontDestroyOnLoad(s.cushion);
    return s;
}

// After each change to the scene, the census (asked before the change, so it holds an answer)
// must say what a walk by type says now: every change that moves what a walk finds, or its
// order, has to reach it.
TEST(CensusTest, AnswersAsAWalkByTypeAfterEveryKindOfChange) {
    struct Case {
        const char* change;
        std::function<void(World&, Sewing&)> apply;
    };
    const std::vector<Case> cases = {
        {"nothing", [](World&, Sewing&) {}},
        {"a drawer opened", [](World&, Sewing& s) { s.drawer->SetActive(true); }},
        {"the table switched off", [](World&, Sewing& s) { s.table->SetActive(false); }},
        {"a needle added", [](World& w, Sewing&) {
             w.CreateObject("Pin")->AddComponent<Needle>();
         }},
        {"a needle added to an existing object", [](World&, Sewing& s) {
             s.box->AddComponent<Needle>();
         }},
        {"a needle taken away", [](World& w, Sewing& s) {
             w.Destroy(s.table->GetComponent<Needle>());
             w.Frame(0.01);  // destroys happen at the end of a frame
         }},
        {"an object destroyed", [](World& w, Sewing& s) {
             w.Destroy(s.table);
             w.Frame(0.01);
         }},
        {"the table moved before the box", [](World&, Sewing& s) { s.table->SetSiblingIndex(0); }},
        {"the table put into the box", [](World&, Sewing& s) { s.table->SetParent(s.box); }},
        {"the drawer taken out of the box", [](World&, Sewing& s) {
             s.drawer->SetParent(nullptr);
             s.drawer->SetActive(true);
         }},
        {"a copy of the table", [](World& w, Sewing& s) { w.Instantiate(*s.table); }},
        {"the table kept across loads", [](World& w, Sewing& s) { w.DontDestroyOnLoad(s.table); }},
        {"another scene loaded", [](World& w, Sewing&) {
             w.LoadScene("Other");
             w.Frame(0.01);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        testing_support::TestWorld tw;
        World& world = tw.world();
        world.SetCatalog({{"Other", [](World& w) {
                               w.CreateObject("Tray")->AddComponent<Needle>();
                               return true;
                           }}});
        Sewing sewing = Build(world);
        tw.Frame();

        cli::SceneIndex index;
        cli::Census<Needle> needles(index);
        cli::Census<Thread> threads(index);
        // Answers before the change, so that a stale one would show.
        ASSERT_EQ(needles.All(world), world.FindObjectsOfType<Needle>(true));
        ASSERT_EQ(needles.FirstActive(world), world.FindObjectOfType<Needle>());
        ASSERT_EQ(threads.Active(world), world.FindObjectsOfType<Thread>());

        c.apply(world, sewing);
        EXPECT_EQ(needles.All(world), world.FindObjectsOfType<Needle>(true));
        EXPECT_EQ(needles.Active(world), world.FindObjectsOfType<Needle>());
        EXPECT_EQ(needles.FirstActive(world), world.FindObjectOfType<Needle>());
        EXPECT_EQ(threads.All(world), world.FindObjectsOfType<Thread>(true));
        EXPECT_EQ(threads.FirstActive(world), world.FindObjectOfType<Thread>());
    }
}

// Asked again with nothing changed, the index does not walk; switching objects on and off is
// read live and needs no walk either.
TEST(CensusTest, WalksOnlyWhenTheHierarchyChanged) {
    testing_support::TestWorld tw;
    World& world = tw.world();
    Sewing sewing = Build(world);
    cli::SceneIndex index;
    cli::Census<Needle> needles(index);
    cli::Census<Thread> threads(index);
    needles.All(world);
    threads.All(world);
    EXPECT_EQ(index.walks(), 1u);
    sewing.drawer->SetActive(true);
    tw.Frame();
    EXPECT_EQ(needles.FirstActive(world), sewing.drawer->GetComponent<Needle>());
    EXPECT_EQ(index.walks(), 1u);
    world.CreateObject("Pin");
    EXPECT_FALSE(needles.Current(world));
    needles.All(world);
    threads.All(world);
    EXPECT_EQ(index.walks(), 2u);
}

// A census keeps to its world: another world (even one built where the first one was) is
// walked afresh.
TEST(CensusTest, AnotherWorldIsWalkedAfresh) {
    cli::SceneIndex index;
    cli::Census<Needle> needles(index);
    std::vector<Needle*> first;
    {
        testing_support::TestWorld tw;
        Build(tw.world());
        first = needles.All(tw.world());
        ASSERT_EQ(first.size(), 3u);
    }
    testing_support::TestWorld tw;
    tw->CreateObject("Pin")->AddComponent<Needle>();
    EXPECT_EQ(needles.All(tw.world()), tw->FindObjectsOfType<Needle>(true));
}

}  // namespace
