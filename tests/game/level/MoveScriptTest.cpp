#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/MoveScript.h"
#include "tests/game/level/FinderTestKit.h"

namespace finder_test {
namespace {

using engine::Vec2;
using game::MoveScript;

class MoveScriptTest : public FinderFixture {
public:
    // A 10 x 10 wandering object at the origin (world units).
    MoveScript* Mover(int minspeed, int maxspeed, const std::string& name = "Star") {
        GameObject* o = tw->CreateObject(name);
        o->AddComponent<engine::Rigidbody2D>();
        o->AddComponent<engine::BoxCollider2D>()->size = {10, 10};
        auto* mover = o->AddComponent<MoveScript>();
        mover->minspeed = minspeed;
        mover->maxspeed = maxspeed;
        return mover;
    }
    // A trigger wall, `size` big, centred at `at`.
    GameObject* Wall(const std::string& name, Vec2 at, Vec2 size) {
        GameObject* o = tw->CreateObject(name);
        o->transform()->localPosition = {at.x, at.y, 0};
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->size = size;
        box->isTrigger = true;
        return o;
    }
    static Vec2 At(MoveScript* m) { return m->transform()->position().xy(); }
};

// Moves are made at the physics steps: a frame of 0.05 s holds two steps of 0.02 s and
// leaves 0.01 s for the next frame, which then holds three.
TEST_F(MoveScriptTest, DriftsAndSpinsAtSpeedAtEachPhysicsStep) {
    tw->SetFixedDeltaTime(0.02f);
    tw.SetFrameLength(0.05);
    MoveScript* m = Mover(100, 100);  // equal bounds: that speed
    tw.Frame();
    EXPECT_EQ(m->speed, 100);
    EXPECT_EQ(m->rb.get(), m->GetComponent<engine::Rigidbody2D>());
    EXPECT_EQ(m->dir, Vec2(m->vx, m->vy));
    EXPECT_TRUE(std::abs(m->vx) <= 1 && std::abs(m->vy) <= 1);
    EXPECT_NEAR(At(m).x, m->vx * 4, 1e-4);
    EXPECT_NEAR(At(m).y, m->vy * 4, 1e-4);
    EXPECT_NEAR(m->transform()->rotationZ(), 4, 1e-4);
    tw.Frame();
    EXPECT_NEAR(At(m).x, m->vx * 10, 1e-4);
    EXPECT_NEAR(At(m).y, m->vy * 10, 1e-4);
    EXPECT_NEAR(m->transform()->rotationZ(), 10, 1e-4);
}

TEST_F(MoveScriptTest, SpeedIsAWholeNumberFromMinUpToButNotIncludingMax) {
    engine::Random::InitState(11);
    std::vector<MoveScript*> movers;
    for (int i = 0; i < 40; ++i) movers.push_back(Mover(3, 6, "Star" + std::to_string(i)));
    tw.Frame();
    std::set<int> speeds;
    for (MoveScript* m : movers) speeds.insert(m->speed);
    EXPECT_EQ(speeds, (std::set<int>{3, 4, 5}));
}

struct WallCase {
    const char* wall;
    Vec2 at, size;
    bool flipsX, flipsY;
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.wall; }

class MoveScriptWallTest : public MoveScriptTest, public ::testing::WithParamInterface<WallCase> {};

// Heading up and to the right at 100 units a second, the object meets the wall after about
// 0.4 s; its name alone decides which way it turns.
TEST_P(MoveScriptWallTest, TurnsOffTheWallByItsName) {
    const WallCase& c = GetParam();
    MoveScript* m = Mover(100, 100);
    tw.Frame();
    m->transform()->localPosition = {0, 0, 0};
    m->vx = 1;
    m->vy = 1;
    m->dir = {1, 1};
    Wall(c.wall, c.at, c.size);

    float furthestX = 0, furthestY = 0;
    for (int i = 0; i < 8; ++i) {
        tw.Frame();
        furthestX = std::max(furthestX, At(m).x);
        furthestY = std::max(furthestY, At(m).y);
    }
    EXPECT_EQ(m->vx, c.flipsX ? -1 : 1);
    EXPECT_EQ(m->vy, c.flipsY ? -1 : 1);
    EXPECT_EQ(m->dir, Vec2(m->vx, m->vy));
    EXPECT_EQ(m->speed, 100);
    // Turned back: now well short of the furthest point it reached.
    if (c.flipsX) {
        EXPECT_LT(At(m).x, furthestX - 30);
    }
    if (c.flipsY) {
        EXPECT_LT(At(m).y, furthestY - 30);
    }
    if (!c.flipsX && !c.flipsY) {
        EXPECT_GT(At(m).x, 90) << "it drifted through";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Walls, MoveScriptWallTest,
    ::testing::Values(WallCase{"CollRight", {50, 0}, {10, 1000}, true, false},
                      WallCase{"CollLeft", {50, 0}, {10, 1000}, true, false},
                      WallCase{"CollBottom", {0, 50}, {1000, 10}, false, true},
                      WallCase{"CollDown", {0, 50}, {1000, 10}, false, true},
                      WallCase{"Tree", {50, 0}, {10, 1000}, false, false}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return info.param.wall; });

class MoveScriptCatchTest : public MoveScriptTest {
public:
    MoveScript* star = nullptr;
    GameObject* loading = nullptr;

    void SetUp() override {
        MoveScriptTest::SetUp();
        SetLanguage(GameLanguage::English);
        level->FinalItems.resize(2);
        level->DestroySound = Sound("Pop", 0.5);
        loading = tw->CreateObject("Loading");
        loading->SetActive(false);
        level->LoadObject = loading;

        // The end-of-level object as content makes it: a still picture whose tap control is
        // bound to the catch.
        GameObject* o = Picture("Star", {600, 0});
        o->AddComponent<engine::Rigidbody2D>();
        star = o->AddComponent<MoveScript>();
        engine::BoundEvent::Call call;
        call.target = star;
        call.operation = engine::TypeOf<MoveScript>().FindOperation("OnObjectClick");
        ASSERT_NE(call.operation, nullptr);
        o->AddComponent<engine::Button>()->onClick.calls.push_back(call);
        tw.Frame();
        ASSERT_EQ(level->_FinalCount, 2);
    }
};

TEST_F(MoveScriptCatchTest, ACatchCountsDownPlaysTheCatchSoundAndRemovesTheObject) {
    const engine::Ref<GameObject> caught = star->gameObject();
    TapAt(star->gameObject());
    EXPECT_EQ(tw.log().Count("Поймал"), 1);
    EXPECT_EQ(level->_FinalCount, 1);
    EXPECT_EQ(Played(levelObject).size(), 1u);
    EXPECT_NE(Played(levelObject)[0].find("Pop"), std::string::npos);
    tw.Frame();
    EXPECT_FALSE(caught);
}

TEST_F(MoveScriptCatchTest, CaughtTwiceBeforeItIsGoneItCountsOnce) {
    star->OnObjectClick();
    star->OnObjectClick();
    EXPECT_EQ(level->_FinalCount, 1);
    EXPECT_EQ(tw.log().Count("Поймал"), 1);
}

TEST_F(MoveScriptCatchTest, TheLastCatchAfterTheLevelEndedLeadsToTheMenuASecondLater) {
    level->_EndLevel = true;
    level->_FinalCount = 1;
    const double caught = TapAt(star->gameObject());
    EXPECT_EQ(level->_FinalCount, 0);
    while (!loading->activeSelf() && now() < caught + 3) tw.Frame();
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_NEAR(now() - caught, 1, kFrame + 1e-9);
}

}  // namespace
}  // namespace finder_test
