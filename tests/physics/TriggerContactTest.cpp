#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> g_heard;

// Notes "<its object> <- <other collider's object>" for every trigger enter it hears.
class Listener : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override {
        g_heard.push_back(gameObject()->name() + " <- " + other.gameObject()->name());
    }
};

using Heard = std::vector<std::string>;

class TriggerContactTest : public ::testing::Test {
protected:
    TestWorld tw{0.02};  // one physics step per frame
    void SetUp() override { g_heard.clear(); }
    Heard Take() {
        Heard h = g_heard;
        g_heard.clear();
        return h;
    }
    GameObject* Object(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject* o = tw->CreateObject(name, parent);
        o->transform()->localPosition = Vec3(at.x, at.y);
        o->AddComponent<Listener>();
        return o;
    }
    BoxCollider2D* Box(GameObject* o, bool trigger) {
        auto* c = o->AddComponent<BoxCollider2D>();
        c->isTrigger = trigger;
        return c;
    }
    // What both sides of a new contact hear, in the order they are told: the collider with the
    // lower registry slot first. Slots are reused, so which one that is depends on what the
    // objects made before them left free, not on which of the two came first.
    static Heard BothSides(GameObject* x, GameObject* y) {
        const bool xFirst = x->GetComponent<Collider2D>()->id().index <
                            y->GetComponent<Collider2D>()->id().index;
        GameObject* first = xFirst ? x : y;
        GameObject* second = xFirst ? y : x;
        return {first->name() + " <- " + second->name(), second->name() + " <- " + first->name()};
    }
    Rigidbody2D* Body(GameObject* o, RigidbodyType2D type = RigidbodyType2D::Kinematic) {
        auto* b = o->AddComponent<Rigidbody2D>();
        b->bodyType = type;
        return b;
    }
};

// Which pairs of overlapping colliders report a contact, and to whom.
TEST_F(TriggerContactTest, ContactsNeedATriggerAndAMovingBody) {
    enum BodyOn { None, Self, Parent };
    struct Side {
        bool trigger;
        BodyOn body;
        RigidbodyType2D type = RigidbodyType2D::Kinematic;
    };
    struct Case {
        const char* name;
        Side a, b;
        Heard heard;
    };
    const auto S = RigidbodyType2D::Static, D = RigidbodyType2D::Dynamic;
    const Case cases[] = {
        {"trigger vs body", {true, None}, {false, Self}, {"A <- B", "B <- A"}},
        {"trigger body vs plain collider", {true, Self, D}, {false, None}, {"A <- B", "B <- A"}},
        {"two triggers with bodies", {true, Self}, {true, Self}, {"A <- B", "B <- A"}},
        {"no trigger", {false, Self}, {false, Self}, {}},
        {"no body", {true, None}, {true, None}, {}},
        {"static body only", {true, Self, S}, {false, None}, {}},
        {"static vs kinematic", {true, Self, S}, {false, Self}, {"A <- B", "B <- A"}},
        {"body on a parent", {true, None}, {false, Parent},
         {"A <- B", "B <- A", "BodyOfB <- A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w{0.02};
        g_heard.clear();
        auto make = [&](const char* name, const Side& side) {
            GameObject* holder = nullptr;
            if (side.body == Parent) {
                holder = w->CreateObject(std::string("BodyOf") + name);
                holder->AddComponent<Listener>();
                holder->AddComponent<Rigidbody2D>()->bodyType = side.type;
            }
            GameObject* o = w->CreateObject(name, holder);
            o->AddComponent<Listener>();
            o->AddComponent<BoxCollider2D>()->isTrigger = side.trigger;
            if (side.body == Self) o->AddComponent<Rigidbody2D>()->bodyType = side.type;
        };
        make("A", c.a);
        make("B", c.b);
        w.Frames(3);
        // Who hears, not in which order (that follows the registry slots, see BothSides).
        Heard heard = g_heard, expected = c.heard;
        std::sort(heard.begin(), heard.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(heard, expected);
    }
}

TEST_F(TriggerContactTest, CollidersOfOneBodyNeverTouchEachOther) {
    GameObject* body = Object("Body", {0, 0});
    Body(body);
    Box(body, true);
    Box(Object("Part", {0.2f, 0}, body), true);
    tw.Frames(2);
    EXPECT_TRUE(Take().empty());
}

// Moves the body of its object one step to the right at every physics step.
class Walker : public Component {
public:
    Vec2 step{0.25f, 0};
    Vec2 before, after;
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody2D>();
        before = body->position();
        body->MovePosition(body->position() + step);
        after = body->position();
    }
};

TEST_F(TriggerContactTest, AContactEntersOnceAndAgainOnlyAfterLeaving) {
    GameObject* mover = Object("Mover", {-2, 0});
    Body(mover);
    Box(mover, false);
    GameObject* wall = Object("Wall", {0, 0});
    Box(wall, true);
    auto* walker = mover->AddComponent<Walker>();
    std::vector<int> enterSteps;
    for (int step = 1; step <= 16; ++step) {
        if (step == 9) walker->step = Vec2(-0.25f, 0);  // at x = 0, turn back
        tw.Frame();
        if (!Take().empty()) enterSteps.push_back(step);
    }
    // Overlapping (touching included) from x = -1 to 1: in at step 4 going right, out past
    // x = -1 on the way back at step 13, so only one contact.
    EXPECT_EQ(enterSteps, (std::vector<int>{4}));
    walker->step = Vec2(0.25f, 0);
    tw.Frames(4);
    EXPECT_EQ(Take(), BothSides(mover, wall));
}

TEST_F(TriggerContactTest, MovePositionTakesEffectAtTheNextStepBeforeContactsAreFound) {
    GameObject* mover = Object("Mover", {-1.2f, 0});
    Rigidbody2D* body = Body(mover);
    Box(mover, true);
    Box(Object("Target", {0, 0}), false);
    auto* walker = mover->AddComponent<Walker>();
    walker->step = Vec2(0.4f, 0);
    tw.Frame();
    // Inside FixedUpdate the move was only asked for; the step then made it and found the
    // new contact at once.
    EXPECT_FLOAT_EQ(walker->after.x, -1.2f);
    EXPECT_FLOAT_EQ(body->position().x, -0.8f);
    EXPECT_EQ(Take().size(), 2u);

    body->MoveRotation(30);
    EXPECT_FLOAT_EQ(body->rotation(), 0);
    EXPECT_TRUE(body->hasPendingMove());
    tw.Frame();
    EXPECT_FLOAT_EQ(body->rotation(), 30);
    EXPECT_FALSE(body->hasPendingMove());
}

TEST_F(TriggerContactTest, MovesFollowTheParentsSpace) {
    GameObject* parent = tw->CreateObject("Parent");
    parent->transform()->localPosition = Vec3(10, 0, 0);
    parent->transform()->localScale = Vec3(2, 2, 1);
    GameObject* child = Object("Child", {0, 0}, parent);
    child->transform()->localPosition.z = 5;
    Rigidbody2D* body = Body(child);
    body->MovePosition({12, 4});
    tw.Frame();
    EXPECT_FLOAT_EQ(child->transform()->localPosition.x, 1);
    EXPECT_FLOAT_EQ(child->transform()->localPosition.y, 2);
    EXPECT_FLOAT_EQ(child->transform()->localPosition.z, 5);
    EXPECT_FLOAT_EQ(body->position().x, 12);
}

TEST_F(TriggerContactTest, AStaticBodyRefusesToMove) {
    GameObject* o = Object("Rock", {1, 1});
    Rigidbody2D* body = Body(o, RigidbodyType2D::Static);
    body->MovePosition({5, 5});
    body->MovePosition({6, 6});
    tw.Frame();
    EXPECT_FLOAT_EQ(body->position().x, 1);
    EXPECT_EQ(tw.log().Count("MovePosition on the static Rigidbody2D on 'Rock' has no effect"), 1);
}

TEST_F(TriggerContactTest, DisabledOrInactiveCollidersTakeNoPartAndReenterWhenBack) {
    GameObject* a = Object("A", {0, 0});
    Body(a);
    BoxCollider2D* trigger = Box(a, true);
    GameObject* b = Object("B", {0.5f, 0});
    Box(b, false);

    trigger->SetEnabled(false);
    tw.Frames(2);
    EXPECT_TRUE(Take().empty());
    trigger->SetEnabled(true);
    tw.Frame();
    EXPECT_EQ(Take().size(), 2u);

    // Switched off and on between two steps, while still overlapping: a new contact.
    trigger->SetEnabled(false);
    trigger->SetEnabled(true);
    tw.Frame();
    EXPECT_EQ(Take().size(), 2u);

    b->SetActive(false);
    tw.Frame();
    b->SetActive(true);
    tw.Frame();
    EXPECT_EQ(Take(), BothSides(a, b));

    // A disabled body no longer carries its colliders into contacts.
    a->GetComponent<Rigidbody2D>()->SetEnabled(false);
    tw.Frame();
    const PhysicsSystem& physics = PhysicsSystem::For(tw.world());
    EXPECT_FALSE(physics.IsTouching(*trigger, *b->GetComponent<Collider2D>()));
}

// Steps in which no collider is on a moving body find no contact without looking at shapes;
// the contacts held before end there, and moving again over the same overlap enters anew.
TEST_F(TriggerContactTest, ContactsEndWhileNothingCanMoveAndBeginAgainAfter) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> stop, restart;
    };
    const auto body = [](GameObject& o) { return o.GetComponent<Rigidbody2D>(); };
    const Case cases[] = {
        {"made static", [&](GameObject& o) { body(o)->bodyType = RigidbodyType2D::Static; },
         [&](GameObject& o) { body(o)->bodyType = RigidbodyType2D::Kinematic; }},
        {"disabled", [&](GameObject& o) { body(o)->SetEnabled(false); },
         [&](GameObject& o) { body(o)->SetEnabled(true); }},
        {"destroyed and another added", [&](GameObject& o) { Destroy(body(o)); },
         [](GameObject& o) {
             o.AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w{0.02};
        // The body sits on a holder, so that stopping it leaves both colliders in the step.
        GameObject* holder = w->CreateObject("Holder");
        holder->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        GameObject* a = w->CreateObject("A", holder);
        const Collider2D& ca = *a->AddComponent<BoxCollider2D>();
        a->GetComponent<BoxCollider2D>()->isTrigger = true;
        GameObject* b = w->CreateObject("B");
        b->transform()->localPosition = Vec3(0.5f, 0);
        const Collider2D& cb = *b->AddComponent<BoxCollider2D>();
        b->AddComponent<Listener>();
        const PhysicsSystem& physics = PhysicsSystem::For(w.world());
        w.Frame();
        ASSERT_TRUE(physics.IsTouching(ca, cb));
        g_heard.clear();

        c.stop(*holder);
        w.Frames(2);
        EXPECT_FALSE(physics.IsTouching(ca, cb));
        EXPECT_EQ(physics.contactCount(), 0u);
        EXPECT_TRUE(g_heard.empty());
        c.restart(*holder);
        w.Frame();
        EXPECT_TRUE(physics.IsTouching(ca, cb));
        EXPECT_EQ(g_heard, (Heard{"B <- A"}));
        g_heard.clear();
    }
}

TEST_F(TriggerContactTest, OnlyEnabledComponentsHearAndAThrowingOneDoesNotStopTheOthers) {
    struct Thrower : Component {
        void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("boom"); }
    };
    GameObject* a = tw->CreateObject("A");
    a->AddComponent<Thrower>();
    a->AddComponent<Listener>();
    Body(a);
    Box(a, true);
    GameObject* b = Object("B", {0, 0});
    Box(b, false);
    b->GetComponent<Listener>()->SetEnabled(false);
    tw.Frame();
    EXPECT_EQ(Take(), (Heard{"A <- B"}));
    EXPECT_TRUE(tw.log().Contains("Exception in Thrower on 'A' OnTriggerEnter2D: boom"));
}

// The sweep finds exactly the pairs that a check of every pair finds.
TEST_F(TriggerContactTest, TheSweepFindsWhatCheckingEveryPairFinds) {
    Random::InitState(7);
    std::vector<Collider2D*> all;
    for (int i = 0; i < 300; ++i) {
        GameObject* o = tw->CreateObject("C" + std::to_string(i));
        float x = Random::RangeFloat(-20, 20), y = Random::RangeFloat(-20, 20);
        o->transform()->localPosition = Vec3(x, y);
        o->transform()->localEulerAngles.z = Random::RangeFloat(0, 360);
        Collider2D* c;
        if (i % 2) {
            auto* box = o->AddComponent<BoxCollider2D>();
            box->size = Vec2(Random::RangeFloat(0.2f, 3), Random::RangeFloat(0.2f, 3));
            c = box;
        } else {
            c = o->AddComponent<CircleCollider2D>();
            static_cast<CircleCollider2D*>(c)->radius = Random::RangeFloat(0.1f, 1.5f);
        }
        c->isTrigger = i % 3 == 0;
        if (i % 4 == 0) o->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        all.push_back(c);
    }
    tw.Frame();
    const PhysicsSystem& physics = PhysicsSystem::For(tw.world());
    std::size_t expected = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            Collider2D& a = *all[i];
            Collider2D& b = *all[j];
            bool moving = a.attachedRigidbody() || b.attachedRigidbody();
            bool contact = (a.isTrigger || b.isTrigger) && moving &&
                           a.WorldShape().Overlaps(b.WorldShape());
            expected += contact;
            EXPECT_EQ(physics.IsTouching(a, b), contact) << i << " " << j;
        }
    }
    EXPECT_EQ(physics.contactCount(), expected);
    EXPECT_GT(expected, 10u);  // the layout does make contacts
}

}  // namespace
