/*
 * Runs small worlds frame by frame and checks which moments components hear, in what order, and
 * when handles and lookups stop seeing an object. Several components append to one shared list,
 * g_events, which the fixture's Take reads and empties, so an expectation covers just what
 * happened since the last Take; others count their own calls. Outside a batch, creation and
 * activation act at once, Start and the per-frame moments wait for a frame, and destruction waits
 * for the frame's end. Later tests cover fixed steps, transforms and batches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Lives outside the components so that moments noted during teardown can still be read once their
// object is gone. Tests that don't use the fixture must clear it themselves.
std::vector<std::string> g_events;

// Records every moment it hears as "<name>.<moment>".
class Recorder : public Component {
public:
    // Replaces the object's name in the log when set. It is read at each moment, so it must be set
    // before the first moment that should carry it.
    std::string tag;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void Note(const char* moment) {
        g_events.push_back((tag.empty() ? gameObject()->name() : tag) + "." + moment);
    }
};

// Only a per-frame Update, to check that types pay only for what they have.
class UpdateOnly : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Gives each test a fresh world and an empty log.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    TestWorld tw{0.02};  // one physics step per frame
    // Under active parents the new Recorder has already logged Awake and OnEnable when this
    // returns; tests that don't care call Take to drop them.
    Recorder* Add(const std::string& name, GameObject* parent = nullptr) {
        return tw->CreateObject(name, parent)->AddComponent<Recorder>();
    }
    std::vector<std::string> Take() {
        auto e = g_events;
        g_events.clear();
        return e;
    }
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, MomentsRunInFrameOrder) {
    Add("A");
    EXPECT_EQ(Take(), (Events{"A.Awake", "A.OnEnable"}));
    tw.Frame();
    EXPECT_EQ(Take(), (Events{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    tw.Frame();
    EXPECT_EQ(Take(), (Events{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakensOnFirstActivation) {
    GameObject* parent = tw->CreateObject("P");
    parent->SetActive(false);
    // C is itself active, but its parent is not, and that alone holds back Awake.
    Add("C", parent);
    tw.Frame();
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Events{"C.Awake", "C.OnEnable"}));
    tw.Frame();
    EXPECT_EQ(Take(), (Events{"C.Start", "C.FixedUpdate", "C.Update", "C.LateUpdate"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Events{"C.OnDisable"}));
    parent->SetActive(true);  // Awake and Start happen once only
    EXPECT_EQ(Take(), (Events{"C.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // Awake and OnEnable run inside this call, in the middle of the Update pass, yet the
            // newcomer gets neither Update nor LateUpdate in this frame.
            auto* r = gameObject()->world().CreateObject("Late")->AddComponent<Recorder>();
            (void)r;
        }
    };
    tw->CreateObject("S")->AddComponent<Spawner>();
    tw.Frame();
    EXPECT_EQ(Take(), (Events{"Late.Awake", "Late.OnEnable"}));
    tw.Frame();
    EXPECT_EQ(Take(), (Events{"Late.Start", "Late.FixedUpdate", "Late.Update", "Late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            if (victim) Destroy(victim.get());
        }
    };
    Recorder* a = Add("A");
    auto* killer = tw->CreateObject("K")->AddComponent<Killer>();
    Recorder* b = Add("B");  // created after the killer
    // Handles, because the raw pointer b dangles once the frame that destroys it has ended.
    Ref<GameObject> aRef = a->gameObject();
    Ref<Recorder> bRef = b;
    tw.Frame();
    Take();
    // Recorder joined before Killer, so B's Update comes ahead of the Destroy call. B's
    // LateUpdate, which comes after it, is what shows the delay.
    killer->victim = b->gameObject();
    tw.Frame();
    // B still gets the moments of the frame it was destroyed in, then goes away.
    EXPECT_EQ(Take(), (Events{"A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                              "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_FALSE(bRef);
    EXPECT_TRUE(aRef);
    tw.Frame();
    EXPECT_EQ(Take(), (Events{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAParentTearsDownTheSubtreeOnce) {
    GameObject* p = tw->CreateObject("P");
    Add("C1", p);
    Add("C2", p);
    tw.Frame();
    Take();
    Destroy(p);
    Destroy(p);  // twice is harmless
    tw.Frame();
    Events e = Take();
    // The frame first gives both children their three usual moments; the last four entries are the
    // teardown. The whole subtree is disabled before the first OnDestroy, and the second Destroy
    // adds no repeats.
    Events tail(e.end() - 4, e.end());
    EXPECT_EQ(tail, (Events{"C1.OnDisable", "C2.OnDisable", "C1.OnDestroy", "C2.OnDestroy"}));
    EXPECT_EQ(tw->activeScene().rootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    Recorder* r = Add("A");
    auto* other = r->gameObject()->AddComponent<UpdateOnly>();
    tw.Frame();
    Take();
    Destroy(r);
    tw.Frame();
    EXPECT_EQ(Take().back(), "A.OnDestroy");
    EXPECT_EQ(other->gameObject()->components().size(), 2u);  // transform + UpdateOnly
    tw.Frame();
    // One update for each of the three frames: losing its neighbour in the second cost it none.
    EXPECT_EQ(other->updates, 3);
}

TEST_F(LifecycleTest, ExceptionInOneUpdateDoesNotStopTheOthers) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    tw->CreateObject("T")->AddComponent<Thrower>();
    auto* after = tw->CreateObject("U")->AddComponent<UpdateOnly>();
    tw.Frames(3);
    EXPECT_EQ(after->updates, 3);
    // Logged in each of the three frames: a component that throws stays enabled and is called
    // again.
    EXPECT_EQ(tw.log().Count("Exception in Thrower on 'T' Update: boom"), 3);
}

// Per-frame moments run in one batch per type, each through the type's own override.
class Walker : public Component {
public:
    void Update() override { g_events.push_back(gameObject()->name() + ".Walk"); }
};
class Runner : public Walker {
public:
    void Update() override { g_events.push_back(gameObject()->name() + ".Run"); }
};
// Still a type of its own for the update order: S1 below was created before W2 but runs after it,
// since Walkers finish first.
class Strider : public Walker {};  // inherits Walker's Update

TEST_F(LifecycleTest, EachTypeUpdatesThroughItsOwnOverrideInJoinOrder) {
    tw->CreateObject("R1")->AddComponent<Runner>();
    tw->CreateObject("W1")->AddComponent<Walker>();
    tw->CreateObject("S1")->AddComponent<Strider>();
    tw->CreateObject("R2")->AddComponent<Runner>();
    tw->CreateObject("W2")->AddComponent<Walker>();
    tw.Frame();
    // Types in the order they first joined, then each type's components in joining order.
    EXPECT_EQ(Take(), (Events{"R1.Run", "R2.Run", "W1.Walk", "W2.Walk", "S1.Walk"}));
}

// A type all of whose components left keeps its place: when one comes back (here switched on
// by a later type's Update, so from the next frame on) it runs where its type first joined.
TEST_F(LifecycleTest, ATypeThatEmptiedRunsInItsFirstPlaceWhenAComponentComesBack) {
    struct Enabler : Component {
        Component* target = nullptr;
        void Update() override {
            if (target) target->SetEnabled(true);
            // Cleared so that the switch happens once, in the frame after the test sets it.
            target = nullptr;
        }
    };
    auto* runner = tw->CreateObject("R1")->AddComponent<Runner>();
    tw->CreateObject("W1")->AddComponent<Walker>();
    auto* enabler = tw->CreateObject("E")->AddComponent<Enabler>();
    tw.Frame();
    EXPECT_EQ(Take(), (Events{"R1.Run", "W1.Walk"}));
    runner->SetEnabled(false);
    tw.Frame();
    EXPECT_EQ(Take(), (Events{"W1.Walk"}));
    runner->SetEnabled(true);
    tw.Frame();
    EXPECT_EQ(Take(), (Events{"R1.Run", "W1.Walk"}));

    runner->SetEnabled(false);
    tw.Frame();
    EXPECT_EQ(Take(), (Events{"W1.Walk"}));
    enabler->target = runner;
    tw.Frame();
    EXPECT_EQ(Take(), (Events{"W1.Walk"}));
    tw.Frame();
    EXPECT_EQ(Take(), (Events{"R1.Run", "W1.Walk"}));
}

TEST_F(LifecycleTest, ComponentSwitchedOffByAnEarlierOneInTheSameFrameMissesIt) {
    struct Switch : Component {
        std::vector<Component*> targets;
        bool on = false;
        void Update() override {
            for (Component* t : targets) t->SetEnabled(on);
        }
    };
    auto* sw = tw->CreateObject("Sw")->AddComponent<Switch>();
    auto* sameType = tw->CreateObject("Twin")->AddComponent<Switch>();
    auto* otherType = tw->CreateObject("U")->AddComponent<UpdateOnly>();
    auto* walker = tw->CreateObject("W")->AddComponent<Walker>();
    // Covers both cases: a later component in the batch now running, and components of types whose
    // batch is still to come. Twin has no targets of its own, so its Update changes nothing.
    sw->targets = {sameType, otherType, walker};
    tw.Frame();
    EXPECT_EQ(Take(), Events{});
    EXPECT_EQ(otherType->updates, 0);
    // Back on during the frame: their next Update is in the next frame.
    sw->on = true;
    tw.Frame();
    EXPECT_EQ(Take(), Events{});
    EXPECT_EQ(otherType->updates, 0);
    // Sw now leaves the others alone, so this frame shows the effect of the switch made in the one
    // before.
    sw->targets.clear();
    tw.Frame();
    EXPECT_EQ(Take(), Events{"W.Walk"});
    EXPECT_EQ(otherType->updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateButKeepsItsObject) {
    auto* u = tw->CreateObject("U")->AddComponent<UpdateOnly>();
    tw.Frame();
    u->SetEnabled(false);
    tw.Frames(2);
    EXPECT_EQ(u->updates, 1);
    u->SetEnabled(true);
    tw.Frame();
    EXPECT_EQ(u->updates, 2);
}

TEST_F(LifecycleTest, PauseReachesActiveComponents) {
    Add("A");
    GameObject* hidden = tw->CreateObject("H");
    hidden->SetActive(false);
    Add("B", hidden);
    // No frame has run, so A has not had its Start, and the pause still reaches it. B, under an
    // inactive object, has not even had Awake.
    Take();
    tw->SetApplicationPaused(true);
    tw->SetApplicationPaused(false);
    EXPECT_EQ(Take(), (Events{"A.Pause", "A.Resume"}));
}

TEST_F(LifecycleTest, HandlesTestFalseAfterDestroyAndNeverDangle) {
    GameObject* o = tw->CreateObject("O");
    Ref<GameObject> ref = o;
    // A handle to a component goes false together with the object that owns it.
    Ref<Transform> tr = o->transform();
    Destroy(o);
    EXPECT_TRUE(ref);  // until the end of the frame
    tw.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(tr);
    EXPECT_EQ(ref.get(), nullptr);
    // Reaching through a dead handle throws, while get() above gives null for code that wants to
    // test first.
    EXPECT_THROW((void)ref->name(), std::logic_error);
    // A new object in the same slot is not mistaken for the old one.
    GameObject* n = tw->CreateObject("N");
    EXPECT_FALSE(ref);
    EXPECT_NE(Ref<GameObject>(n), ref);
}

TEST_F(LifecycleTest, FindAndLookups) {
    GameObject* root = tw->CreateObject("Root");
    GameObject* mid = tw->CreateObject("Mid", root);
    GameObject* leaf = tw->CreateObject("Leaf", mid);
    auto* deep = leaf->AddComponent<UpdateOnly>();
    mid->SetActive(false);
    // Lookups pass over inactive objects unless given true; Mid is off, which hides Leaf below it
    // as well.
    EXPECT_EQ(root->GetComponentInChildren<UpdateOnly>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<UpdateOnly>(true), deep);
    EXPECT_EQ(root->GetComponentsInChildren<Transform>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 3u);
    // The search upward begins at the object itself, so Leaf finds its own transform and not
    // Mid's.
    EXPECT_EQ(leaf->GetComponentInParent<Transform>(), leaf->transform());
    // Find takes a path below the object it is called on, while Path begins with the root's own
    // name.
    EXPECT_EQ(root->Find("Mid/Leaf"), leaf);
    EXPECT_EQ(leaf->Path(), "Root/Mid/Leaf");
    EXPECT_EQ(tw->FindObjectOfType<UpdateOnly>(), nullptr);
    mid->SetActive(true);
    EXPECT_EQ(tw->FindObjectOfType<UpdateOnly>(), deep);
}

TEST_F(LifecycleTest, WorldTeardownDeliversOnDestroy) {
    {
        TestWorld inner;
        inner->CreateObject("X")->AddComponent<Recorder>();
    }
    // No frame ran, so there is no Start, but teardown still pairs OnDisable with OnEnable. The
    // Recorder has no tag and asks its object for the name, so the object must still be usable in
    // OnDestroy.
    EXPECT_EQ(Take(), (Events{"X.Awake", "X.OnEnable", "X.OnDisable", "X.OnDestroy"}));
}

// Counts its fixed steps.
class FixedCounter : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// Frame lengths are floats: frames that add up to whole steps sum to a hair less in binary,
// and must still give those steps, in the frame that completes them.
TEST(FixedStepTest, FramesThatAddUpToWholeStepsGiveThem) {
    struct Case {
        float fixed;
        double frame;
        int frames;
        int steps;
    };
    // Fixed step, frame length, frames, steps expected. In the third row 11 frames of 1/110 make
    // 0.1 seconds, which is 5 steps of 0.02; in the last, 67 frames of 1/67 make one second, or 50
    // steps.
    const Case cases[] = {
        {1.0f / 60, 1.0 / 180, 3, 1},
        {1.0f / 60, 1.0 / 90, 3, 2},
        {0.02f, 1.0 / 110, 11, 5},
        {0.02f, 1.0 / 67, 67, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("fixed " + std::to_string(c.fixed) + ", frames of " + std::to_string(c.frame));
        TestWorld tw(c.frame);
        tw->SetFixedDeltaTime(c.fixed);
        auto* counter = tw->CreateObject("F")->AddComponent<FixedCounter>();
        tw.Frames(c.frames);
        EXPECT_EQ(counter->steps, c.steps);
    }
}

// Switches itself off again from inside OnEnable, the way it is told to.
class SelfDisabler : public Component {
public:
    // Starts as Stay so that a test can add and even start the component normally before it arms
    // the switch.
    enum class How { Stay, Deactivate, Disable } how = How::Stay;
    int starts = 0;
    int updates = 0;
    std::vector<std::string> moments;
    void OnEnable() override {
        // Noted before the switch, because OnDisable may run inside the calls below and must come
        // second in the log.
        moments.push_back("OnEnable");
        if (how == How::Deactivate) gameObject()->SetActive(false);
        if (how == How::Disable) SetEnabled(false);
    }
    void OnDisable() override { moments.push_back("OnDisable"); }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
};

TEST(LifecycleOrderTest, SwitchedOffFromInsideOnEnableStaysOff) {
    using How = SelfDisabler::How;
    for (How how : {How::Deactivate, How::Disable}) {
        for (bool startedBefore : {false, true}) {
            SCOPED_TRACE(std::string(how == How::Deactivate ? "SetActive(false)" : "disabled") +
                         (startedBefore ? ", started before" : ", never started"));
            TestWorld tw;
            GameObject* o = tw->CreateObject("S");
            // Switched off before the component is added, so the activation under test brings its
            // very first OnEnable.
            if (!startedBefore) o->SetActive(false);
            auto* c = o->AddComponent<SelfDisabler>();
            if (startedBefore) {
                // This frame runs Start and an Update while how is still Stay; the object is then
                // switched off to be ready for the activation below.
                tw.Frame();
                o->SetActive(false);
            }
            const int updatesBefore = c->updates;
            c->moments.clear();
            c->how = how;
            o->SetActive(true);
            tw.Frames(2);
            EXPECT_EQ(c->moments, (std::vector<std::string>{"OnEnable", "OnDisable"}));
            // OnEnable has run in both cases, but a component that was off again by the time of
            // the frame gets no Start.
            EXPECT_EQ(c->starts, startedBefore ? 1 : 0);
            EXPECT_EQ(c->updates, updatesBefore) << "no Update while switched off";
            // Each way turns off its own flag and leaves the other: Deactivate ends with the
            // object off and the component enabled, Disable with the reverse.
            EXPECT_EQ(o->activeSelf(), how != How::Deactivate);
            EXPECT_EQ(c->enabled(), how != How::Disable);
        }
    }
}

TEST(TransformTest, WorldPositionThroughParents) {
    TestWorld tw;
    GameObject* p = tw->CreateObject("P");
    GameObject* c = tw->CreateObject("C", p);
    p->transform()->localPosition = {10, 0};
    p->transform()->localEulerAngles = {0, 0, 90};
    p->transform()->localScale = {2, 2, 1};
    c->transform()->localPosition = {1, 0};
    // Scale applies first, then rotation, then the parent's position: (1, 0) doubles to (2, 0),
    // turns by 90 degrees to (0, 2) and moves to (10, 2).
    Vec3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // Takes a world position and works back to a local one, here (0, 5): doubled to (0, 10),
    // turned to (-10, 0) and moved by 10 it lands on the origin.
    c->transform()->SetPosition({0, 0});
    EXPECT_NEAR(c->transform()->position().x, 0, 1e-5);
    EXPECT_NEAR(c->transform()->position().y, 0, 1e-5);
    c->SetParent(nullptr);  // world position stays
    EXPECT_NEAR(c->transform()->localPosition.x, 0, 1e-5);
    EXPECT_EQ(tw->activeScene().rootCount(), 2u);
}

}  // namespace

namespace {

TEST(BatchTest, ComponentAddedInABatchToAnOlderObjectWaitsForTheBatch) {
    g_events.clear();
    TestWorld tw;
    GameObject* older = tw->CreateObject("Old");
    {
        // While it lives, Awake and OnEnable are held back; they run when the scope closes.
        World::Batch batch(tw.world());
        // The batch leaves time to set the tag before Awake reads it; without one, Awake would
        // already have been logged under the name Old.
        older->AddComponent<Recorder>()->tag = "Added";
        EXPECT_TRUE(g_events.empty());
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"Added.Awake", "Added.OnEnable"}));
}

}  // namespace

namespace {

// An object made and destroyed between batches must not be remembered by the next batch.
TEST(BatchTest, ObjectsDestroyedBeforeABatchAreNotTouchedByIt) {
    g_events.clear();
    TestWorld tw;
    Destroy(tw->CreateObject("Gone"));
    // Carries out the Destroy, so the object is really gone before the batch opens.
    tw.Frame();
    {
        World::Batch batch(tw.world());
        tw->CreateObject("New")->AddComponent<Recorder>();
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"New.Awake", "New.OnEnable"}));
}

}  // namespace
