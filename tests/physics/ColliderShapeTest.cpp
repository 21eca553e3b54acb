/*
 * Checks collider geometry through the physics step, then how collider sizes and fields look to
 * content. The shape tests share one path: build objects in a fresh world, set transforms and
 * collider fields, run one frame, then ask the PhysicsSystem whether the pair touches. The frame
 * has to come before the question, since the step is what finds contacts. The size and description
 * tests run no frame: one reads the corrected field and the log, the other looks up registered
 * types by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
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

// A unit box at the origin (a trigger with a body) against a second collider B placed by each
// case: whether the two are in contact after one physics step.
struct ShapeCase {
    // Also the suffix of the generated gtest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    bool circle;      // B is a circle of radius 0.5, else a unit box
    Vec2 at;          // B's local position
    float degrees;    // B's rotation
    Vec2 scale;       // B's local scale
    Vec2 offset;      // B's collider offset
    float parentDegrees;  // rotation of B's parent, which sits at the origin
    // Edges that just meet count as contact: unit boxes 1 apart have half-widths 0.5 + 0.5 = 1 and
    // are expected to touch.
    bool touching;
};

// gtest finds this overload by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ColliderShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ColliderShapeTest, WorldShapesFollowTheTransform) {
    const ShapeCase c = GetParam();
    TestWorld tw{0.02};
    GameObject* a = tw->CreateObject("A");
    // A contact needs a trigger and a body that is not static. A supplies both, so B can stay a
    // bare collider and the result depends on the shapes alone.
    a->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    auto* box = a->AddComponent<BoxCollider2D>();
    box->isTrigger = true;

    GameObject* parent = tw->CreateObject("Parent");
    // The parent's turn also swings B's position: (1.15, 0) under 45 degrees lands near (0.81,
    // 0.81), still 1.15 out but now along the diagonal. A's corner reaches 0.71 that way and B's
    // flat side 0.5, 1.21 in sum, so they touch.
    parent->transform()->localEulerAngles.z = c.parentDegrees;
    GameObject* b = tw->CreateObject("B", parent);
    b->transform()->localPosition = Vec3(c.at.x, c.at.y);
    b->transform()->localEulerAngles.z = c.degrees;
    b->transform()->localScale = Vec3(c.scale.x, c.scale.y, 1);
    Collider2D* other;
    if (c.circle) other = b->AddComponent<CircleCollider2D>();
    else other = b->AddComponent<BoxCollider2D>();
    // The offset lies in B's local space: (2, 0) turned by 90 degrees becomes (0, 2), which brings
    // a B at (0, -2) back onto the origin.
    other->offset = c.offset;
    tw.Frame();
    EXPECT_EQ(PhysicsSystem::For(tw.world()).IsTouching(*box, *other), c.touching);
}

const Vec2 kOne{1, 1};
// A scale of 3 makes the half-width 1.5, so a box at 1.9 starts at 0.4, inside A's 0.5; the sign
// of a scale does not matter. A circle takes the larger of its two scales. Near the corner (0.5,
// 0.5), a circle at (0.8, 0.8) is 0.42 away and one at (0.9, 0.9) is 0.57, against a radius of
// 0.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderShapeTest,
    ::testing::Values(
        ShapeCase{"BoxOverlapping", false, {0.9f, 0}, 0, kOne, {}, 0, true},
        ShapeCase{"BoxTouching", false, {1, 0}, 0, kOne, {}, 0, true},
        ShapeCase{"BoxApart", false, {1.1f, 0}, 0, kOne, {}, 0, false},
        // Turned 45 degrees a box reaches 0.707 to the side, but less along the diagonal.
        ShapeCase{"RotatedBoxReachesFurtherSideways", false, {1.15f, 0}, 45, kOne, {}, 0, true},
        ShapeCase{"RotatedBoxMissesTheCorner", false, {0.9f, 0.9f}, 45, kOne, {}, 0, false},
        ShapeCase{"UnrotatedBoxHitsTheCorner", false, {0.9f, 0.9f}, 0, kOne, {}, 0, true},
        ShapeCase{"ScaledBox", false, {1.9f, 0}, 0, {3, 1}, {}, 0, true},
        ShapeCase{"UnscaledBoxThere", false, {1.9f, 0}, 0, kOne, {}, 0, false},
        ShapeCase{"NegativeScale", false, {1.9f, 0}, 0, {-3, 1}, {}, 0, true},
        ShapeCase{"ZeroScaleTouchesNothing", false, {0, 0}, 0, {0, 1}, {}, 0, false},
        ShapeCase{"OffsetBringsItOver", false, {-2, 0}, 0, kOne, {2, 0}, 0, true},
        ShapeCase{"OffsetTurnsWithTheObject", false, {0, -2}, 90, kOne, {2, 0}, 0, true},
        ShapeCase{"OffsetUnturnedMisses", false, {0, -2}, 0, kOne, {2, 0}, 0, false},
        // Under a parent turned 45 degrees the child at (1.15, 0) is a diamond near the corner.
        ShapeCase{"ParentRotationCarriesTheChild", false, {1.15f, 0}, 0, kOne, {}, 45, true},
        // ...and the child at (0.9, 0.9), which touches the corner unturned, goes up and off.
        ShapeCase{"ParentRotationCarriesItAway", false, {0.9f, 0.9f}, 0, kOne, {}, 45, false},
        ShapeCase{"CircleNearTheCorner", true, {0.8f, 0.8f}, 0, kOne, {}, 0, true},
        ShapeCase{"CircleOffTheCorner", true, {0.9f, 0.9f}, 0, kOne, {}, 0, false},
        ShapeCase{"CircleOnTheSide", true, {0.99f, 0}, 0, kOne, {}, 0, true},
        ShapeCase{"CircleCentreInside", true, {0.1f, 0}, 0, {0.1f, 0.1f}, {}, 0, true},
        ShapeCase{"CircleGrowsWithItsLargerScale", true, {0, 1.9f}, 0, {1, 3}, {}, 0, true},
        ShapeCase{"CircleUnscaledThere", true, {0, 1.9f}, 0, kOne, {}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CircleContactTest, TwoCirclesTouchWithinTheirRadii) {
    for (float distance : {0.99f, 1.01f}) {
        TestWorld tw{0.02};
        GameObject* a = tw->CreateObject("A");
        a->AddComponent<Rigidbody2D>();
        auto* ca = a->AddComponent<CircleCollider2D>();
        ca->isTrigger = true;
        GameObject* b = tw->CreateObject("B");
        // (0.6, 0.8) has length 1, so the centres are exactly `distance` apart. On the slant the
        // bounding boxes overlap even at 1.01 (offsets 0.61 and 0.81), so only a true radius check
        // gives the right answer there.
        b->transform()->localPosition = Vec3(distance * 0.6f, distance * 0.8f);
        auto* cb = b->AddComponent<CircleCollider2D>();
        tw.Frame();
        EXPECT_EQ(PhysicsSystem::For(tw.world()).IsTouching(*ca, *cb), distance < 1) << distance;
    }
}

TEST(ColliderSizeTest, ANonPositiveSizeFromContentIsNamedAndMadePositive) {
    TestWorld tw;
    GameObject* o;
    BoxCollider2D* box;
    CircleCollider2D* circle;
    {
        World::Batch batch(tw.world());
        o = tw->CreateObject("Wall");
        box = o->AddComponent<BoxCollider2D>();
        // Only the sign is dropped, component by component: (-2, 3) becomes (2, 3).
        box->size = Vec2(-2, 3);
        circle = o->AddComponent<CircleCollider2D>();
        // Zero has no positive counterpart, so it is reported but stays zero, and such a circle
        // touches nothing.
        circle->radius = 0;
    }
    EXPECT_EQ(box->size, Vec2(2, 3));
    EXPECT_TRUE(tw.log().Contains("BoxCollider2D on 'Wall': size (-2.000000, 3.000000) must be "
                                  "positive; using (2.000000, 3.000000)"));
    EXPECT_TRUE(tw.log().Contains("CircleCollider2D on 'Wall': radius 0.000000 must be positive; "
                                  "using 0.000000, which touches nothing"));
}

TEST(ColliderDescriptionTest, ContentNamesTheFieldsOfBodiesAndColliders) {
    struct Expect {
        const char* type;
        const char* field;
        FieldKind kind;
    };
    const Expect fields[] = {
        {"BoxCollider2D", "isTrigger", FieldKind::Bool},
        {"BoxCollider2D", "offset", FieldKind::Vec2},
        {"BoxCollider2D", "size", FieldKind::Vec2},
        {"CircleCollider2D", "isTrigger", FieldKind::Bool},
        {"CircleCollider2D", "radius", FieldKind::Float},
        {"Rigidbody2D", "bodyType", FieldKind::Enum},
    };
    // The lookups below go by name and no world is created here, so the types have to be
    // registered first.
    RegisterPhysicsTypes();
    for (const Expect& e : fields) {
        const TypeInfo* type = TypeRegistry::Find(e.type);
        ASSERT_NE(type, nullptr) << e.type;
        const FieldInfo* f = type->FindField(e.field);
        ASSERT_NE(f, nullptr) << e.type << "." << e.field;
        EXPECT_EQ(f->type->kind, e.kind) << e.type << "." << e.field;
    }
    // Pins the number behind the enum name, so reordering the enumerators shows up here.
    EXPECT_EQ(TypeRegistry::Find("Rigidbody2D")->FindField("bodyType")->type->enumInfo->Find(
                  "Kinematic")->second, 1);
}

}  // namespace
