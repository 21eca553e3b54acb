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
#include "tests/support/UiTestSupport.h"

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

// End-of-level objects share a parent, and keep out of each other's reach.
class MoveScriptCrowdTest : public MoveScriptTest {
public:
    GameObject* area = nullptr;
    void SetUp() override {
        MoveScriptTest::SetUp();
        // A frame for each physics step: every position they pass through is looked at.
        tw->SetFixedDeltaTime(0.02f);
        tw.SetFrameLength(0.02);
        area = tw->CreateObject("FinalArea");
    }
    // A 40 x 40 wanderer (reach 20) at `at`, heading along `dir` at `pace` units a second.
    MoveScript* Wanderer(Vec2 at, Vec2 dir, int pace) {
        MoveScript* m = Mover(pace, pace, "Wanderer" + std::to_string(area->childCount()));
        m->gameObject()->SetParent(area);
        m->GetComponent<engine::BoxCollider2D>()->size = {40, 40};
        m->transform()->localPosition = {at.x, at.y, 0};
        planned.push_back({m, at, dir});
        return m;
    }
    // Their first frame picks random directions and moves them: put them back at their
    // places, headed the planned ways.
    void SetOff() {
        tw.Frame();
        for (const Plan& p : planned) {
            p.mover->transform()->localPosition = {p.at.x, p.at.y, 0};
            p.mover->vx = p.dir.x;
            p.mover->vy = p.dir.y;
            p.mover->dir = p.dir;
        }
    }
    struct Plan {
        MoveScript* mover;
        Vec2 at, dir;
    };
    std::vector<Plan> planned;
};

TEST_F(MoveScriptCrowdTest, TwoHeadingForEachOtherTurnBackAtArmsLengthAtTheirPace) {
    MoveScript* a = Wanderer({-100, 0}, {1, 0}, 100);
    MoveScript* b = Wanderer({100, 0}, {-1, 0}, 50);
    SetOff();
    float closest = 1e9f;
    for (int i = 0; i < 150; ++i) {
        tw.Frame();
        closest = std::min(closest, (At(b) - At(a)).Length());
    }
    EXPECT_EQ(a->dir, Vec2(-1, 0));
    EXPECT_EQ(b->dir, Vec2(1, 0));
    EXPECT_EQ(a->dir, Vec2(a->vx, a->vy));
    EXPECT_EQ(a->speed, 100);
    EXPECT_EQ(b->speed, 50);
    // They close in until their reaches touch (40), less at most one step of each.
    EXPECT_GT(closest, 40 - 0.02f * 150 - 1e-3f);
    EXPECT_LT(closest, 40 + 1e-3f);
    EXPECT_GT((At(b) - At(a)).Length(), 200) << "parted again";
}

// As content makes them: pictures (40 x 30, so a reach of half the longer side) that spin as
// they go, on a rect off the level's centre.
TEST_F(MoveScriptCrowdTest, SpinningPicturesTurnBackWhenTheirReachesTouch) {
    GameObject* pictures = testing_support::CreateUiObject(tw, "FinalPictures", levelObject);
    testing_support::RectOf(pictures)->SetAnchoredPosition({300, 200});
    auto picture = [&](Vec2 at, Vec2 dir, int pace) {
        GameObject* o = testing_support::CreateUiObject(
            tw, "Picture" + std::to_string(pictures->childCount()), pictures);
        testing_support::RectOf(o)->sizeDelta = {40, 30};
        o->AddComponent<engine::Rigidbody2D>();
        auto* m = o->AddComponent<MoveScript>();
        m->minspeed = m->maxspeed = pace;
        planned.push_back({m, at, dir});
        return m;
    };
    MoveScript* a = picture({-100, 0}, {1, 0}, 100);
    MoveScript* b = picture({100, 0}, {-1, 0}, 50);
    SetOff();
    const float touch = MoveScript::Reach(*a->gameObject()) + MoveScript::Reach(*b->gameObject());
    const Vec2 setOff = At(a);
    float closest = 1e9f;
    for (int i = 0; i < 150; ++i) {
        tw.Frame();
        if (i == 0) {
            EXPECT_LT((At(a) - setOff - Vec2(2, 0)).Length(), 1e-3f) << "one step on";
        }
        closest = std::min(closest, (At(b) - At(a)).Length());
    }
    EXPECT_GT(a->transform()->rotationZ(), 100) << "they spun";
    EXPECT_LT(a->dir.x, 0);
    EXPECT_GT(b->dir.x, 0);
    EXPECT_GT(closest, touch - 0.02f * 150 - 1e-3f);
    EXPECT_LT(closest, touch + 1e-3f);
}

TEST_F(MoveScriptCrowdTest, OneGlancingOffAnotherAtRestLeavesItStillAndKeepsItsOwnSpeed) {
    // Coming down to the right, it meets the resting one above its centre: mirrored on the
    // line between them, it leaves up and to the right.
    MoveScript* moving = Wanderer({-100, 30}, {1, -0.2f}, 100);
    MoveScript* resting = Wanderer({0, 0}, {0, 0}, 100);
    SetOff();
    for (int i = 0; i < 90; ++i) tw.Frame();
    EXPECT_EQ(resting->dir, Vec2(0, 0));
    EXPECT_EQ(At(resting), Vec2(0, 0));
    EXPECT_NEAR(moving->dir.Length(), Vec2(1, -0.2f).Length(), 1e-5);
    EXPECT_GT(moving->dir.y, 0);
    EXPECT_EQ(moving->dir, Vec2(moving->vx, moving->vy));
}

// A crowd in a small walled box, each in a random direction: whenever the picture is taken,
// no two overlap by more than the last step brought them together.
TEST_F(MoveScriptCrowdTest, ACrowdInASmallBoxNeverCoversOneAnother) {
    engine::Random::InitState(5);
    Wall("CollLeft", {-300, 0}, {40, 600});
    Wall("CollRight", {300, 0}, {40, 600});
    Wall("CollDown", {0, -200}, {800, 40});
    Wall("CollBottom", {0, 200}, {800, 40});
    std::vector<MoveScript*> crowd;
    for (int i = 0; i < 6; ++i) {
        crowd.push_back(Wanderer({-200.0f + 80 * static_cast<float>(i), 0}, {0, 0}, 0));
        crowd.back()->minspeed = 120;
        crowd.back()->maxspeed = 260;
    }
    tw.Frame();  // each sets off in a random direction
    const float allowance = 2 * 260 * std::sqrt(2.0f) * 0.02f;
    int meetings = 0;
    float deepest = 0;
    for (int step = 0; step < 50 * 30; ++step) {
        tw.Frame();
        for (std::size_t i = 0; i < crowd.size(); ++i)
            for (std::size_t j = i + 1; j < crowd.size(); ++j) {
                const float gap = (At(crowd[i]) - At(crowd[j])).Length() - 40;
                if (gap < 0) ++meetings;
                deepest = std::min(deepest, gap);
            }
    }
    EXPECT_GT(meetings, 0) << "they never met: the box is too big to tell";
    EXPECT_GT(deepest, -allowance);
    for (MoveScript* m : crowd) {
        EXPECT_GT(At(m).x, -300);
        EXPECT_LT(At(m).x, 300);
    }
}

// What a wanderer knows of the others is read afresh at each step: a change between two
// steps (a place, a size, who is there) decides the turn at the next one.
struct CrowdChange {
    const char* name;
    Vec2 other;          // where the other one rests before the change
    bool otherActive;    // whether it is there before the change
    void (*change)(MoveScript& wanderer, GameObject& other);
    bool turns;          // whether the wanderer turns back at the next step
};

void PrintTo(const CrowdChange& c, std::ostream* os) { *os << c.name; }

void HeadBack(MoveScript& m) {
    m.vx = -1;
    m.vy = 0;
    m.dir = {-1, 0};
}

class MoveScriptCrowdChangeTest : public MoveScriptCrowdTest,
                                  public ::testing::WithParamInterface<CrowdChange> {
public:
    MoveScript* wanderer = nullptr;
    MoveScript* other = nullptr;
    // The wanderer at the origin heading right at one unit a step, the other at rest; a
    // first step with both as they are, which must not turn the wanderer.
    void Place(Vec2 at, bool active) {
        wanderer = Wanderer({0, 0}, {1, 0}, 50);
        other = Wanderer(at, {0, 0}, 0);
        other->gameObject()->SetActive(active);
        SetOff();
        tw.Frame();
        ASSERT_EQ(wanderer->dir, Vec2(1, 0));
    }
    bool TurnedBy(void (*step)(MoveScriptCrowdChangeTest&)) {
        const float heading = wanderer->dir.x;
        step(*this);
        return wanderer->dir.x * heading < 0;
    }
};

TEST_P(MoveScriptCrowdChangeTest, TheNextStepSeesTheChange) {
    const CrowdChange& c = GetParam();
    Place(c.other, c.otherActive);
    c.change(*wanderer, *other->gameObject());
    EXPECT_EQ(TurnedBy([](MoveScriptCrowdChangeTest& t) { t.tw.Frame(); }), c.turns);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MoveScriptCrowdChangeTest,
    ::testing::Values(
        CrowdChange{"MovedIntoReach", {300, 0}, true,
                    [](MoveScript&, GameObject& o) { o.transform()->localPosition = {30, 0, 0}; },
                    true},
        CrowdChange{"MovedOutOfReach", {-30, 0}, true,
                    [](MoveScript& m, GameObject& o) {
                        HeadBack(m);
                        o.transform()->localPosition = {-300, 0, 0};
                    },
                    false},
        CrowdChange{"GrewIntoReach", {60, 0}, true,
                    [](MoveScript&, GameObject& o) { o.transform()->localScale = {3, 3, 1}; },
                    true},
        CrowdChange{"Arrived", {30, 0}, false,
                    [](MoveScript&, GameObject& o) { o.SetActive(true); }, true},
        CrowdChange{"WentAway", {-30, 0}, true,
                    [](MoveScript& m, GameObject& o) {
                        HeadBack(m);
                        o.SetActive(false);
                    },
                    false},
        CrowdChange{"Caught", {-30, 0}, true,
                    [](MoveScript& m, GameObject& o) {
                        HeadBack(m);
                        engine::Destroy(&o);
                    },
                    false},
        CrowdChange{"Joined", {300, 0}, true,
                    [](MoveScript& m, GameObject&) {
                        GameObject* area = m.gameObject()->parent();
                        GameObject* o = area->world().CreateObject("Newcomer", area);
                        o->AddComponent<engine::Rigidbody2D>();
                        o->AddComponent<engine::BoxCollider2D>()->size = {40, 40};
                        o->AddComponent<MoveScript>();
                        o->transform()->localPosition = {30, 0, 0};
                    },
                    true},
        CrowdChange{"LeftTheCrowd", {-30, 0}, true,
                    [](MoveScript& m, GameObject& o) {
                        HeadBack(m);
                        o.SetParent(nullptr);
                    },
                    false}),
    [](const ::testing::TestParamInfo<CrowdChange>& info) { return info.param.name; });

// Called outside a physics step, it reads the others as they are then.
TEST_F(MoveScriptCrowdChangeTest, ACallBetweenStepsSeesTheOthersAsTheyAreNow) {
    Place({300, 0}, true);
    other->transform()->localPosition = {30, 0, 0};
    EXPECT_TRUE(TurnedBy([](MoveScriptCrowdChangeTest& t) { t.wanderer->FixedUpdate(); }));
}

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
