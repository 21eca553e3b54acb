// A collider keeps its world shape between steps until something it is worked out from
// changes: whatever changes up the chain, the kept shape is the one worked out afresh.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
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
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiTestSupport.h"

namespace {

using engine::GameObject;
using engine::Random;
using engine::RectTransform;
using engine::Shape2D;
using engine::Vec2;
using engine::Vec3;

bool SameBits(const Shape2D& a, const Shape2D& b) {
    // Compares the raw bytes, which is stricter than comparing floats: 0 and -0 count as
    // different, and a rounding difference in the last bit fails. The kept shape has to be the
    // same result, not merely a close one.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

float Any(float from, float to) { return Random::RangeFloat(from, to); }
// Braces evaluate their parts from left to right, so x always takes the first random number and y
// the second.
Vec2 AnyVec2(float from, float to) { return {Any(from, to), Any(from, to)}; }

// Interface objects (rect transforms, canvases) and plain transforms mixed, as the levels
// have them; random changes to every field a shape is worked out from, and to none.
TEST(ColliderShapeCacheTest, TheKeptShapeIsAlwaysTheOneWorkedOutAfresh) {
    testing_support::TestWorld tw{0.02};
    // A fixed seed makes every run go through the same changes, so a failing step number can be
    // found again.
    Random::InitState(11);
    GameObject* root = testing_support::CreateUiObject(tw, "Root");
    // Holds the canvases that are alive, so that the removal case below picks only from those and
    // never destroys one twice.
    std::vector<engine::Canvas*> added{root->AddComponent<engine::Canvas>()};
    GameObject* panel = testing_support::CreateUiObject(tw, "Panel", root);
    GameObject* plain = tw->CreateObject("Plain", panel);
    GameObject* holder = testing_support::CreateUiObject(tw, "Holder", plain);
    GameObject* box = testing_support::CreateUiObject(tw, "Box", holder);
    GameObject* ball = tw->CreateObject("Ball", panel);
    auto* boxCollider = box->AddComponent<engine::BoxCollider2D>();
    auto* ballCollider = ball->AddComponent<engine::CircleCollider2D>();
    // Everything above the two colliders as well as their own objects, since a change anywhere up
    // the chain can move a shape. Plain and Ball have no rect transform, so a plain transform sits
    // between interface objects.
    const std::vector<GameObject*> chain{root, panel, plain, holder, box, ball};

    for (int i = 0; i < 600; ++i) {
        // The upper bound is exclusive, so this gives 0 to 5, one for each object in the chain.
        GameObject* o = chain[static_cast<std::size_t>(Random::RangeInt(0, 6))];
        engine::Transform* t = o->transform();
        RectTransform* rt = RectTransform::Of(o);
        std::string what;
        // Draws 0 to 11. The values 10 and 11 have no case of their own and run a frame, so
        // physics steps are mixed in among the changes.
        switch (Random::RangeInt(0, 12)) {
            case 0:
                t->localPosition = Vec3(Any(-300, 300), Any(-300, 300), Any(-1, 1));
                what = "position";
                break;
            case 1:
                t->localEulerAngles.z = Any(-180, 180);
                // One time in three the object is also turned out of the plane, which changes the
                // flat shape in a way that a turn about z does not.
                if (Random::RangeInt(0, 3) == 0) t->localEulerAngles.y = Any(-180, 180);
                what = "rotation";
                break;
            case 2:
                // The range includes negative factors, so mirrored parents and colliders are
                // covered too.
                t->localScale = Vec3(Any(-2, 2), Any(-2, 2), 1);
                what = "scale";
                break;
            case 3:
                // Nothing was changed in this pass, so it also skips the comparison below.
                if (!rt) continue;
                rt->anchorMin = AnyVec2(0, 1);
                rt->anchorMax = AnyVec2(0, 1);
                what = "anchors";
                break;
            case 4:
                if (!rt) continue;
                // An even choice between size and pivot. Sizes may come out negative, down to -50.
                if (Random::RangeInt(0, 2)) {
                    rt->sizeDelta = AnyVec2(-50, 400);
                    what = "size";
                } else {
                    rt->pivot = AnyVec2(0, 1);
                    what = "pivot";
                }
                break;
            case 5:
                if (!rt) continue;
                rt->SetAnchoredPosition(AnyVec2(-200, 200));
                what = "anchored position";
                break;
            case 6:
                // Adds a canvas when none is left, otherwise half the time; with an empty list the
                // removal below would have nothing to pick from.
                if (added.empty() || Random::RangeInt(0, 2) == 0) {
                    // At most one canvas to an object; a pass that hits one which already has it
                    // does nothing.
                    if (o->GetComponent<engine::Canvas>()) continue;
                    added.push_back(o->AddComponent<engine::Canvas>());
                    what = "canvas added";
                } else {
                    const auto which = static_cast<std::size_t>(
                        Random::RangeInt(0, static_cast<int>(added.size())));
                    engine::Destroy(added[which]);
                    // Taken off the list in the same step as the Destroy call, because the
                    // component lives on until the frame ends and the list must not offer it
                    // again.
                    added.erase(added.begin() + static_cast<std::ptrdiff_t>(which));
                    tw.Frame();  // gone at the end of the frame
                    what = "canvas removed";
                }
                break;
            case 7: {
                GameObject* to = Random::RangeInt(0, 2) ? holder : panel;
                // Moves the box between a parent under the plain transform and one above it, so
                // the chain its shape depends on changes in length. The second argument is drawn
                // at random so that both ways of moving are used.
                box->SetParent(to, Random::RangeInt(0, 2) == 0);
                what = "box moved to " + to->name();
                break;
            }
            case 8:
                // This case ignores the object drawn above and changes both colliders, so the
                // object named in the failure message has no part in it.
                boxCollider->offset = AnyVec2(-20, 20);
                boxCollider->size = AnyVec2(1, 80);
                ballCollider->radius = Any(1, 40);
                what = "collider fields";
                break;
            case 9:
                // A write that leaves the value alone must not upset the kept shape either.
                t->localPosition = t->localPosition;  // written, not changed
                what = "the same position";
                break;
            default:
                tw.Frame();
                what = "a frame";
                break;
        }
        SCOPED_TRACE(std::to_string(i) + ": " + what + " of " + o->name());
        for (const engine::Collider2D* c : {static_cast<engine::Collider2D*>(boxCollider),
                                            static_cast<engine::Collider2D*>(ballCollider)}) {
            // The kept shape is read before the fresh one is worked out, so that working it out
            // cannot bring the kept one up to date first. Both colliders are compared after each
            // change, including the one it should not have affected.
            const Shape2D kept = c->CurrentShape();
            ASSERT_TRUE(SameBits(kept, c->WorldShape())) << c->gameObject()->name();
        }
    }
}

// Each way a collider's shape or body can change, one at a time: the kept shape and the kept
// body are the ones found afresh.
TEST(ColliderShapeCacheTest, EachWayOfChangingAShapeOrABodyIsSeen) {
    // Members are built in the order they stand, so each parent must be declared before its
    // children and the world before them all.
    struct Scene {
        testing_support::TestWorld tw{0.02};
        GameObject* holder = tw->CreateObject("Holder");
        GameObject* parent = tw->CreateObject("Parent", holder);
        GameObject* boxed = tw->CreateObject("Boxed", parent);
        GameObject* ball = tw->CreateObject("Ball", parent);
        GameObject* elsewhere = tw->CreateObject("Elsewhere");
        engine::BoxCollider2D* box = boxed->AddComponent<engine::BoxCollider2D>();
        engine::CircleCollider2D* circle = ball->AddComponent<engine::CircleCollider2D>();
        // The only body at the start sits on the grandparent, so both colliders belong to it until
        // a case adds, removes or moves something.
        engine::Rigidbody2D* holderBody = holder->AddComponent<engine::Rigidbody2D>();
        Scene() {
            parent->transform()->localPosition = Vec3(5, 5);
            boxed->transform()->localPosition = Vec3(1, 2);
            ball->transform()->localPosition = Vec3(-3, 0);
            elsewhere->transform()->localPosition = Vec3(50, -50);
            box->size = {4, 2};
            circle->radius = 1.5f;
        }
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    // Each case changes one kind of input, so a failure names the change that went unnoticed. Some
    // touch only one collider; the other then has to keep its shape and body.
    const std::vector<Case> cases = {
        {"offset", [](Scene& s) { s.box->offset = {0.5f, 0}; s.circle->offset = {0, 1}; }},
        {"box size", [](Scene& s) { s.box->size.y = 7; }},
        {"radius", [](Scene& s) { s.circle->radius = 4; }},
        {"own move", [](Scene& s) { s.boxed->transform()->localPosition.x = 9; }},
        {"own turn", [](Scene& s) { s.boxed->transform()->localEulerAngles.z = 20; }},
        {"parent's move", [](Scene& s) { s.parent->transform()->localPosition.y = -4; }},
        {"parent's scale", [](Scene& s) { s.parent->transform()->localScale = Vec3(3, 1, 1); }},
        {"grandparent's turn", [](Scene& s) { s.holder->transform()->localEulerAngles.z = 90; }},
        {"a body's move",
         [](Scene& s) {
             s.holderBody->MovePosition({-8, 3});
             // The move is only asked for by the call above and carried out by the frame's physics
             // step, so without this frame there would be nothing to see.
             s.tw.Frame();
         }},
        {"reparented", [](Scene& s) { s.parent->transform()->SetParent(s.elsewhere->transform()); }},
        {"a nearer body added", [](Scene& s) { s.parent->AddComponent<engine::Rigidbody2D>(); }},
        {"the body removed",
         [](Scene& s) {
             engine::Destroy(s.holderBody);
             // Destroy takes effect at the end of the frame; until then the colliders would still
             // find the body.
             s.tw.Frame();
         }},
        {"moved out from under its body",
         [](Scene& s) { s.parent->transform()->SetParent(nullptr, false); }},
        {"moved under a body",
         [](Scene& s) {
             s.elsewhere->AddComponent<engine::Rigidbody2D>();
             s.boxed->transform()->SetParent(s.elsewhere->transform(), false);
         }},
    };
    struct Seen {
        Shape2D shape;
        // The body is noted by its object's name, because kept and fresh come from two separate
        // scenes whose pointers could never match.
        std::string body;
    };
    const auto see = [](const Scene& s) {
        std::vector<Seen> seen;
        for (const engine::Collider2D* k : {static_cast<engine::Collider2D*>(s.box),
                                            static_cast<engine::Collider2D*>(s.circle)}) {
            const engine::Rigidbody2D* body = k->attachedRigidbody();
            // A collider without a body gives null, recorded as "none", so that losing the body is
            // compared like any other result.
            seen.push_back({k->CurrentShape(), body ? body->gameObject()->name() : "none"});
        }
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Seen> kept, fresh;
        {
            Scene s;
            // The reads before the change are the point of the test: they give each collider a
            // shape and a body to keep, which the change must then make out of date.
            for (int i = 0; i < 2; ++i) {  // kept by the physics step's reads and by plain ones
                s.tw.Frame();
                (void)see(s);
            }
            c.change(s);
            // Read straight after the change, with no frame in between unless the case runs one,
            // so a shape renewed only at the next step would fail.
            kept = see(s);
        }
        {
            Scene s;  // reads nothing before the change (a frame's physics step would)
            // The same change in a new scene, where no earlier shape could be left over. What is
            // read here is the expected result.
            c.change(s);
            fresh = see(s);
        }
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_TRUE(SameBits(kept[i].shape, fresh[i].shape)) << i;
            EXPECT_EQ(kept[i].body, fresh[i].body) << i;
        }
    }
}

// Colliders under one parent compare its fields once per step. When working one collider's
// shape out again brings the parent's two positions in step, the others still see it moved.
TEST(ColliderShapeCacheTest, AParentMovedBeforeAStepMovesEveryColliderUnderIt) {
    testing_support::TestWorld tw{0.02};
    GameObject* root = testing_support::CreateUiObject(tw, "Root");
    root->AddComponent<engine::Canvas>();
    GameObject* shared = testing_support::CreateUiObject(tw, "Shared", root);
    std::vector<engine::BoxCollider2D*> triggers;
    // Three colliders share one parent, because a fault in the comparison made once per step would
    // spare the first one checked and show in those after it.
    for (const char* name : {"A", "B", "C"}) {
        GameObject* o = testing_support::CreateUiObject(tw, name, shared);
        auto* c = o->AddComponent<engine::BoxCollider2D>();
        c->isTrigger = true;
        c->size = {20, 20};
        triggers.push_back(c);
    }
    GameObject* mover = tw->CreateObject("Mover");
    // Mover stands where the shared parent is sent later. At the start the two are 540 units apart
    // in x, while the half sizes of the boxes add up to only 40, so nothing touches.
    mover->transform()->localPosition = Vec3(1500, 900);
    mover->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
    auto* target = mover->AddComponent<engine::BoxCollider2D>();
    target->size = {60, 60};
    // This step lets every collider keep a shape for the old place; without it the move below
    // would have nothing to make out of date.
    tw.Frame();
    engine::PhysicsSystem& physics = engine::PhysicsSystem::For(tw.world());
    for (const auto* c : triggers) EXPECT_FALSE(physics.IsTouching(*c, *target));

    // A field write: the rect transform takes its anchored position from it at the next read.
    shared->transform()->localPosition = Vec3(1500 - 960, 900 - 540);
    // A single step has to be enough. The new local position is (540, 360), which from the canvas
    // centre at (960, 540) gives (1500, 900), exactly where Mover stands.
    tw.Frame();
    // If renewing A's shape made the parent look unchanged, B and C would stay at the old place
    // and fail here.
    for (const auto* c : triggers)
        EXPECT_TRUE(physics.IsTouching(*c, *target)) << c->gameObject()->name();
}

// Interface bodies moved at a step, one carried by the other, as the level's wandering
// pictures are: the moves and the contact search read the same kept maps in one pass, so
// each move must be seen by the reads after it.
TEST(ColliderShapeCacheTest, BodiesMovedInAStepAreSeenByTheReadsAfterTheirMoves) {
    struct Scene {
        testing_support::TestWorld tw{0.02};
        GameObject* root = testing_support::CreateUiObject(tw, "Root");
        GameObject* area = testing_support::CreateUiObject(tw, "Area", root);
        GameObject* carrier = testing_support::CreateUiObject(tw, "Carrier", area);
        // The rider hangs under the carrier and both have bodies, so moving the carrier also moves
        // the rider before the rider's own move is applied.
        GameObject* rider = testing_support::CreateUiObject(tw, "Rider", carrier);
        GameObject* wall = testing_support::CreateUiObject(tw, "Wall", area);
        engine::Rigidbody2D* carrierBody = carrier->AddComponent<engine::Rigidbody2D>();
        engine::Rigidbody2D* riderBody = rider->AddComponent<engine::Rigidbody2D>();
        engine::BoxCollider2D* carrierBox = carrier->AddComponent<engine::BoxCollider2D>();
        engine::BoxCollider2D* riderBox = rider->AddComponent<engine::BoxCollider2D>();
        engine::BoxCollider2D* wallBox = wall->AddComponent<engine::BoxCollider2D>();
        Scene() {
            root->AddComponent<engine::Canvas>();
            RectOf(area)->SetAnchoredPosition({-200, 100});
            RectOf(carrier)->SetAnchoredPosition({50, 0});
            RectOf(rider)->SetAnchoredPosition({0, 30});
            RectOf(wall)->SetAnchoredPosition({400, 0});
            for (auto* box : {carrierBox, riderBox, wallBox}) box->size = {40, 40};
            // The wall has no body and never moves; it is there to be run into, and as a trigger
            // it reports the contact without pushing anything.
            wallBox->isTrigger = true;
            carrier->transform()->localEulerAngles.z = 10;
        }
        static RectTransform* RectOf(GameObject* o) { return RectTransform::Of(o); }
    };
    const auto move = [](Scene& s, int step) {
        const auto f = static_cast<float>(step);
        // The wall stands at (1160, 640): the centre (960, 540) plus the area's (-200, 100) and
        // its own 400. At step 4 the carrier is at x 1080, still 80 short. At step 5 it is at
        // (1160, 615), turned by 45 degrees, and the boxes overlap.
        s.carrierBody->MovePosition({760 + 80 * f, 640 - 5 * f});
        s.carrierBody->MoveRotation(10 + 7 * f);
        // The target is the rider's own place in the world, not relative to the carrier, so a
        // stale map of the carrier would put it in the wrong spot.
        s.riderBody->MovePosition({780 + 61 * f, 690 + 3 * f});
    };
    const auto see = [](const Scene& s) {
        std::vector<Shape2D> shapes;
        for (const auto* c : {s.carrierBox, s.riderBox, s.wallBox}) shapes.push_back(c->CurrentShape());
        return shapes;
    };
    // This scene lives through all six steps and is read after each one, so its kept shapes are
    // tested against every later move.
    Scene kept;
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        move(kept, step);
        kept.tw.Frame();
        Scene fresh;  // the same moves, and no read before the last one
        // The moves are replayed from the first, not just the last one applied, so that both
        // scenes go through the same positions and the same rounding; otherwise the shapes could
        // differ in their last bits.
        for (int i = 0; i <= step; ++i) {
            move(fresh, i);
            fresh.tw.Frame();
        }
        const std::vector<Shape2D> a = see(kept), b = see(fresh);
        // The wall is compared as well, although it does not move: it shares its parent with the
        // carrier and must not be disturbed by the carrier's moves.
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(SameBits(a[i], b[i])) << i;
        // The step's own contact search saw the same shapes as these reads.
        engine::PhysicsSystem& pk = engine::PhysicsSystem::For(kept.tw.world());
        engine::PhysicsSystem& pf = engine::PhysicsSystem::For(fresh.tw.world());
        // Only agreement between the two scenes is asked for here, touching or not. The check
        // after the loop makes sure that a real contact occurred, so the agreement is not just two
        // scenes that never touch.
        EXPECT_EQ(pk.IsTouching(*kept.carrierBox, *kept.wallBox),
                  pf.IsTouching(*fresh.carrierBox, *fresh.wallBox));
        EXPECT_EQ(pk.IsTouching(*kept.riderBox, *kept.wallBox),
                  pf.IsTouching(*fresh.riderBox, *fresh.wallBox));
    }
    // The last move carried the carrier into the wall.
    EXPECT_TRUE(engine::PhysicsSystem::For(kept.tw.world()).IsTouching(*kept.carrierBox,
                                                                        *kept.wallBox));
}

}  // namespace
