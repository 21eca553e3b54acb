/*
 * Steps a small simulated world frame by frame and checks the values an Animator writes to
 * transforms and alpha components. A typical test builds clips from curves, puts them into states
 * of a controller, spawns an animator on an object tree, runs frames and compares properties with
 * numbers worked out by hand. The bit-for-bit test compares two animators with each other instead.
 * The last two tests change objects between frames while a pose is held, to see that the next
 * frame writes the right value to the right target. Time moves on through the world's frames, so
 * frame counts and clip lengths together decide the expected numbers.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/anim/AnimTestKit.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace anim_test;
using testing_support::TestWorld;
using P = AnimatedProperty;
using PT = AnimatorParameterType;

namespace {

class PoseTest : public ::testing::Test {
protected:
    // A quarter second is exact in binary and four frames make one second, so after one frame a
    // one-second clip stands at exactly 0.25.
    TestWorld tw{0.25};
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();

    // Animators made here share the fixture's controller, so a test fills the controller and
    // builds the object tree first, then spawns and runs a frame.
    Animator* Spawn(GameObject* object) {
        auto* a = object->AddComponent<Animator>();
        a->controller = controller;
        return a;
    }
};

// After one frame the clip is at 0.25: x is 0.25 * 100 = 25, y is 10 + 0.25 * 10 = 12.5, the
// scales are 1.25 and 0.75, and the tail turns 0.25 * 90 = 22.5. The body lies on the path to the
// tail but has no curve of its own, so its angle must stay 0.
TEST_F(PoseTest, CurvesDriveTheTransformsOfTheObjectAndItsDescendants) {
    auto clip = Clip("Pop", 1);
    clip->AddCurve("", P::PositionX, AnimationCurve::Linear(0, 0, 1, 100))
        .AddCurve("", P::PositionY, AnimationCurve::Linear(0, 10, 1, 20))
        .AddCurve("", P::ScaleX, AnimationCurve::Linear(0, 1, 1, 2))
        .AddCurve("", P::ScaleY, AnimationCurve::Linear(0, 1, 1, 0))
        .AddCurve("Body/Tail", P::RotationZ, AnimationCurve::Linear(0, 0, 1, 90));
    controller->AddLayer("Base").AddState("Pop", clip);
    GameObject* root = tw->CreateObject("Frog");
    GameObject* body = tw->CreateObject("Body", root);
    GameObject* tail = tw->CreateObject("Tail", body);
    root->transform()->localPosition.z = 7;  // not animated: left alone
    Spawn(root);

    tw.Frame();
    // A reference to the live transform, so the checks after later frames read the new values
    // through it.
    const Transform& t = *root->transform();
    EXPECT_FLOAT_EQ(t.localPosition.x, 25);
    EXPECT_FLOAT_EQ(t.localPosition.y, 12.5f);
    EXPECT_FLOAT_EQ(t.localScale.x, 1.25f);
    EXPECT_FLOAT_EQ(t.localScale.y, 0.75f);
    EXPECT_FLOAT_EQ(tail->transform()->localEulerAngles.z, 22.5f);
    EXPECT_FLOAT_EQ(t.localPosition.z, 7);
    EXPECT_FLOAT_EQ(body->transform()->localEulerAngles.z, 0);

    // Eight frames in all, or 2 s, which is twice the clip's length; a looping clip would be back
    // at its start here.
    tw.Frames(7);  // a clip that does not loop holds its last pose
    EXPECT_FLOAT_EQ(t.localPosition.x, 100);
    EXPECT_FLOAT_EQ(t.localScale.y, 0);
    EXPECT_FLOAT_EQ(tail->transform()->localEulerAngles.z, 90);

    root->transform()->localPosition.z = 3;  // code may move what no clip animates
    tw.Frame();
    EXPECT_FLOAT_EQ(t.localPosition.z, 3);
    // An empty log shows that the path "Body/Tail" was resolved, because a target that is not
    // found is reported when the animator binds.
    EXPECT_TRUE(tw.log().Entries().empty());
}

// Five frames reach 1.25 s, which is 0.25 s into the second loop, so x is 0.25 * 8 = 2.
TEST_F(PoseTest, LoopingClipStartsOverAndDisabledAnimatorLeavesThePose) {
    auto clip = Clip("Sway", 1, true);
    clip->AddCurve("", P::PositionX, AnimationCurve::Linear(0, 0, 1, 8));
    controller->AddLayer("Base").AddState("Sway", clip);
    GameObject* object = tw->CreateObject("Reed");
    Animator* a = Spawn(object);
    tw.Frames(5);  // 1.25 s
    EXPECT_FLOAT_EQ(object->transform()->localPosition.x, 2);
    a->SetEnabled(false);
    // The curve gives values from 0 to 8, so -5 can survive the next two frames only if the
    // disabled animator writes nothing.
    object->transform()->localPosition.x = -5;
    tw.Frames(2);
    EXPECT_FLOAT_EQ(object->transform()->localPosition.x, -5);
}

// The first curve names no component type and finds the one alpha component of the root. The
// second names AnimOtherAlpha, which must pick the second component on the shade even though
// another that takes alpha was added before it.
TEST_F(PoseTest, AlphaGoesToTheComponentThatTakesIt) {
    auto clip = Clip("Fade", 1);
    clip->AddCurve("", P::Alpha, AnimationCurve::Linear(0, 1, 1, 0))
        .AddCurve("Shade", P::Alpha, AnimationCurve::Linear(0, 0, 1, 2), "AnimOtherAlpha");
    controller->AddLayer("Base").AddState("Fade", clip);
    GameObject* object = tw->CreateObject("Settings");
    auto* own = object->AddComponent<FakeAlpha>();
    GameObject* shade = tw->CreateObject("Shade", object);
    auto* first = shade->AddComponent<FakeAlpha>();
    auto* chosen = shade->AddComponent<OtherAlpha>();
    Spawn(object);
    tw.Frame();
    EXPECT_FLOAT_EQ(own->alpha, 0.75f);
    EXPECT_FLOAT_EQ(chosen->alpha, 0.5f);
    EXPECT_FLOAT_EQ(first->alpha, 1) << "the curve names the other component type";
    // Now at 1 s, where the shade's curve gives 2 and the component must receive 1. After the
    // first frame it gave 0.25 * 2 = 0.5, inside the range.
    tw.Frames(3);
    EXPECT_FLOAT_EQ(chosen->alpha, 1) << "alpha stays within 0 to 1";
}

TEST_F(PoseTest, UpperLayerBlendsOverTheBaseByItsWeight) {
    auto walk = Clip("Walk", 1);
    walk->AddCurve("", P::PositionX, AnimationCurve::Constant(0, 1, 4));
    auto fly = Clip("Fly", 1);
    fly->AddCurve("", P::PositionX, AnimationCurve::Constant(0, 1, 12))
        .AddCurve("", P::PositionY, AnimationCurve::Constant(0, 1, 10));
    controller->AddLayer("Base").AddState("Walk", walk);
    controller->AddLayer("Fly", 0).AddState("Fly", fly);
    GameObject* object = tw->CreateObject("Dragonfly");
    object->transform()->localPosition.y = 2;
    Animator* a = Spawn(object);
    // Bound to the live position, so each check below sees what the latest frame wrote.
    const Vec3& p = object->transform()->localPosition;

    tw.Frame();
    EXPECT_FLOAT_EQ(p.x, 4);
    EXPECT_FLOAT_EQ(p.y, 2) << "a silent layer touches nothing";
    a->SetLayerWeight(1, 1);
    tw.Frame();
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 10);
    // The frame before left y at 10. Blending with that instead of the bound value would give 10
    // again, and the result would drift from frame to frame.
    a->SetLayerWeight(1, 0.5f);
    tw.Frame();
    EXPECT_FLOAT_EQ(p.x, 8);
    EXPECT_FLOAT_EQ(p.y, 6) << "blends with the value it had when the animator bound";
}

// The constants 0 and 10 make x show the fade's progress directly. The frame that takes the
// trigger already counts towards the fade, so the first value is 2.5 rather than 0, and the fourth
// frame completes it.
TEST_F(PoseTest, CrossFadeBlendsTheTwoStatesOverItsDuration) {
    auto low = Clip("Low", 1, true);
    low->AddCurve("", P::PositionX, AnimationCurve::Constant(0, 1, 0));
    auto high = Clip("High", 1, true);
    high->AddCurve("", P::PositionX, AnimationCurve::Constant(0, 1, 10));
    controller->AddParameter("Up", PT::Trigger);
    auto& base = controller->AddLayer("Base");
    AnimatorTransition fade = To("High", {If("Up")});
    fade.duration = 1;
    base.AddState("Low", low).transitions.push_back(fade);
    base.AddState("High", high);
    GameObject* object = tw->CreateObject("Obj");
    Animator* a = Spawn(object);
    tw.Frame();
    a->SetTrigger("Up");
    const float expected[] = {2.5f, 5, 7.5f, 10};
    for (int i = 0; i < 4; ++i) {
        tw.Frame();
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(object->transform()->localPosition.x, expected[i]);
        // The transition is over in the same frame that reaches full weight, not one frame later.
        EXPECT_EQ(a->IsInTransition(0), i < 3);
    }
    EXPECT_EQ(a->CurrentStateName(), "High");
    // High has been running since the fade began: four frames of 0.25 s in a one-second clip give
    // 1. The count is not wrapped back to 0 when the clip loops.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);  // one loop done
}

// Two curves have no usable target and a third does. The messages come in the order of the curves,
// and one bad curve must not stop the others.
TEST_F(PoseTest, MissingTargetsAreReportedWhenTheAnimatorBinds) {
    auto clip = Clip("Wobble", 1);
    clip->AddCurve("Hat", P::ScaleX, AnimationCurve::Constant(0, 1, 2))
        .AddCurve("", P::Alpha, AnimationCurve::Constant(0, 1, 0))
        .AddCurve("", P::PositionX, AnimationCurve::Constant(0, 1, 5));
    clip->AddEvent(0.5f, "Wave");
    controller->AddLayer("Base").AddState("Wobble", clip);
    GameObject* object = tw->CreateObject("Conductor");
    Animator* a = Spawn(object);
    tw.Frame();
    EXPECT_EQ(tw.log().Texts(),
              (std::vector<std::string>{
                  "Animator on 'Conductor': clip 'Wobble' animates localScale.x of 'Hat', but "
                  "the object has no descendant 'Hat'",
                  "Animator on 'Conductor': clip 'Wobble' animates alpha of 'Conductor', but it "
                  "has no component that takes an animated alpha"}));
    EXPECT_FLOAT_EQ(object->transform()->localPosition.x, 5) << "the rest still plays";
    object->SetActive(false);
    // Switching the object off and on activates the animator again, which is the moment a repeated
    // report would appear.
    object->SetActive(true);
    tw.Frame();
    EXPECT_EQ(tw.log().Entries().size(), 2u) << "reported once, not on every activation";
    // Asking directly gives the two curve problems again and adds the event that no component can
    // handle. That third problem was not in the log after binding.
    const auto problems = a->CheckTargets();
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[2],
              "Animator on 'Conductor': clip 'Wobble' raises 'Wave' at 0.5 s, but no component "
              "of the object has that operation");
}

// A single layer showing one clip is posed the short way; a second layer at weight 0 leaves
// the pose to the general blend. Both must give the same bits in every frame, through clip
// changes with and without a cross-fade, a clip that ends and a rest value that is not 0.
TEST_F(PoseTest, OneLayerPosesBitForBitAsTheGeneralBlend) {
    auto sway = Clip("Sway", 0.7f, true);
    // The tail's keys run from 0.1 to 0.6 in a clip of 0.7 s, so the curve is also read before its
    // first key and after its last.
    sway->AddCurve("", P::PositionX, AnimationCurve::EaseInOut(0, -1.3f, 0.7f, 2.9f))
        .AddCurve("Tail", P::RotationZ, AnimationCurve::Linear(0.1f, 3, 0.6f, -7.7f));
    auto rise = Clip("Rise", 0.9f);
    // Sway and Rise animate different properties, so during the fade each property has a curve on
    // one side only.
    rise->AddCurve("", P::PositionY, AnimationCurve::Linear(0, 0.3f, 0.45f, 5.1f))
        .AddCurve("", P::ScaleX, AnimationCurve({{0, 1, 0, 3}, {0.2f, 1.7f, 0, 0}, {0.9f, 0.4f, 0, 0}}));
    auto tilt = Clip("Tilt", 1);
    tilt->AddCurve("", P::RotationZ, AnimationCurve::Constant(0, 1, 45));
    // Both controllers use the same clip objects and the same base layer; the extra layer is the
    // single difference between them.
    const auto make = [&](bool upper) {
        auto c = std::make_shared<AnimatorController>();
        c->AddParameter("Rise", PT::Trigger);
        auto& base = c->AddLayer("Base");
        AnimatorTransition fade = To("Rise", {If("Rise")});
        fade.duration = 0.25f;
        base.AddState("Sway", sway).transitions.push_back(fade);
        base.AddState("Rise", rise);
        // Tilt would turn the root by 45 degrees, and the root's angle is among the compared
        // values, so any leak from a layer of weight 0 would show.
        if (upper) c->AddLayer("Upper", 0).AddState("Tilt", tilt);
        return c;
    };
    Animator* animators[2];
    Transform* roots[2];
    Transform* tails[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* object = tw->CreateObject(i == 0 ? "Short" : "General");
        // Set before the first frame, so these are the values the animators find when they bind.
        object->transform()->localPosition = {0.1f, -2.3f, 0};
        GameObject* tail = tw->CreateObject("Tail");
        tail->transform()->SetParent(object->transform());
        tail->transform()->localEulerAngles.z = 12.5f;
        animators[i] = object->AddComponent<Animator>();
        animators[i]->controller = make(i == 1);
        roots[i] = object->transform();
        tails[i] = tail->transform();
    }
    // EXPECT_FLOAT_EQ accepts values up to 4 units in the last place apart, and == takes 0 and -0
    // as equal. Comparing the raw bits allows neither.
    const auto bits = [](const Transform& t) {
        return std::vector<std::uint32_t>{
            std::bit_cast<std::uint32_t>(t.localPosition.x), std::bit_cast<std::uint32_t>(t.localPosition.y),
            std::bit_cast<std::uint32_t>(t.localScale.x), std::bit_cast<std::uint32_t>(t.localEulerAngles.z)};
    };
    // A sixtieth of a second is not exact in binary, so the sample times carry rounding and a
    // different order of arithmetic can show up in the bits.
    tw.SetFrameLength(1.0 / 60.0);
    for (int frame = 0; frame < 150; ++frame) {
        for (Animator* a : animators) {
            // Rise lasts 0.9 s, or 54 frames, so it ends near frame 94 and its last pose is held
            // for a few frames before the jump at 100.
            if (frame == 40) a->SetTrigger("Rise");  // a cross-fade into a clip that ends
            if (frame == 100) a->Play("Sway", 0, 0.3f);  // straight back, no fade
        }
        tw.Frame();
        SCOPED_TRACE(frame);
        // An assertion that stops the test, so the first differing frame is reported, with its
        // number from the trace, and not all that follow it.
        ASSERT_EQ(bits(*roots[0]), bits(*roots[1]));
        ASSERT_EQ(bits(*tails[0]), bits(*tails[1]));
    }
    EXPECT_EQ(animators[0]->CurrentStateName(), "Sway");
    // Guards against both animators agreeing because nothing moved. Sway has no curve for y, so 50
    // frames after the switch y still differs from its starting value.
    EXPECT_NE(roots[0]->localPosition.y, -2.3f) << "the rise was shown";
}

// A pose that repeats is not worked out again; each case changes something the repeat must
// not hide.
TEST_F(PoseTest, ARepeatedPoseNeverLeavesAStaleValue) {
    auto rise = Clip("Rise", 1);  // held at x = 10 once it ends
    // The last key is at 0.5 s in a clip of 1 s, so x already rests at 10 in the second half.
    rise->AddCurve("", P::PositionX, AnimationCurve::Linear(0, 0, 0.5f, 10));
    auto still = Clip("Still", 1, true);  // one key: the same at every time
    still->AddCurve("", P::Alpha, AnimationCurve({Keyframe{0, 0.5f, 0, 0}}));
    auto wave = Clip("Wave", 4);  // the curve repeats inside a longer clip, so it never settles
    AnimationCurve looping = AnimationCurve::Linear(0, 0, 1, 4);
    looping.postWrapMode = CurveWrapMode::Loop;
    wave->AddCurve("", P::PositionY, looping);
    auto lift = Clip("Lift", 1);
    lift->AddCurve("", P::PositionX, AnimationCurve::Constant(0, 1, 30));
    auto& base = controller->AddLayer("Base");
    base.AddState("Rise", rise);
    base.AddState("Still", still);
    base.AddState("Wave", wave);
    // At weight 0 it stays out of the result until the case that raises the weight to 0.5, where x
    // becomes 10 + (30 - 10) * 0.5 = 20.
    controller->AddLayer("Lift", 0).AddState("Lift", lift);

    struct Case {
        const char* name;
        const char* state;
        // Runs between the settled frames and one last frame; the value is read after that frame.
        std::function<void(GameObject&, FakeAlpha&, Animator&)> between;
        std::function<float(GameObject&, FakeAlpha&)> read;
        float expected;
    };
    const auto x = [](GameObject& o, FakeAlpha&) { return o.transform()->localPosition.x; };
    // Expected values after the last frame of 0.25 s: Rise restarted gives 10 * 0.25 / 0.5 = 5,
    // and Wave started afresh gives 0.25 * 4 = 1. The last case changes nothing in between,
    // because there the danger is taking a curve for settled when it passed its final key.
    const Case cases[] = {
        {"code moved the held property", "Rise",
         [](GameObject& o, FakeAlpha&, Animator&) { o.transform()->localPosition.x = -3; }, x,
         10},
        {"code faded a still clip's alpha", "Still",
         [](GameObject&, FakeAlpha& f, Animator&) { f.alpha = 1; },
         [](GameObject&, FakeAlpha& f) { return f.alpha; }, 0.5f},
        {"back to a moving clip", "Rise",
         [](GameObject&, FakeAlpha&, Animator& a) { a.Play("Rise", 0, 0); }, x, 5},
        {"an upper layer weighed in", "Rise",
         [](GameObject&, FakeAlpha&, Animator& a) { a.SetLayerWeight(1, 0.5f); }, x, 20},
        {"another clip took over", "Rise",
         [](GameObject&, FakeAlpha&, Animator& a) { a.Play("Wave", 0, 0); },
         [](GameObject& o, FakeAlpha&) { return o.transform()->localPosition.y; }, 1},
        {"a curve that repeats past its keys", "Wave",  // 2.25 s is a quarter into a repeat
         [](GameObject&, FakeAlpha&, Animator&) {},
         [](GameObject& o, FakeAlpha&) { return o.transform()->localPosition.y; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = tw->CreateObject(c.name);
        // Added in every case, since the Still state's alpha curve needs a component to write to.
        auto* fade = object->AddComponent<FakeAlpha>();
        Animator* a = Spawn(object);
        a->Play(c.state, 0, 0);
        tw.Frames(8);  // 2 s: Rise has held its end for several frames
        c.between(*object, *fade, *a);
        tw.Frame();
        EXPECT_FLOAT_EQ(c.read(*object, *fade), c.expected);
    }
}

// A held pose is written again every frame through what it found of its targets; whatever
// the hierarchy does in between, it must reach the transforms that are still bound and only
// those (a destroyed target's memory may already hold another object).
TEST_F(PoseTest, AHeldPoseWritesOnlyTheTargetsThatStillLive) {
    // The clip ends after two frames, so the four frames run below leave two in which the pose is
    // merely held.
    auto hold = Clip("Hold", 0.5f);
    hold->AddCurve("", P::PositionX, AnimationCurve::Linear(0, 0, 0.5f, 10))
        .AddCurve("Arm", P::PositionY, AnimationCurve::Linear(0, 0, 0.5f, 20));
    controller->AddLayer("Base").AddState("Hold", hold);

    struct Case {
        const char* name;
        std::function<void(GameObject& root, GameObject& arm)> change;
        bool armBound;  // the arm still takes the pose afterwards
    };
    // Moving the arm under another object does not unbind it, although the path "Arm" no longer
    // leads to it from the root.
    const Case cases[] = {
        {"the animated child destroyed",
         [&](GameObject&, GameObject& arm) { tw->Destroy(&arm); }, false},
        {"the animated child moved under another object",
         [&](GameObject&, GameObject& arm) { arm.SetParent(tw->CreateObject("Elsewhere")); },
         true},
        {"a component added to the animated child",
         [&](GameObject&, GameObject& arm) { arm.AddComponent<FakeAlpha>(); }, true},
        {"another object destroyed",
         [&](GameObject&, GameObject&) { tw->Destroy(tw->CreateObject("Passer-by")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = tw->CreateObject("Root");
        GameObject* arm = tw->CreateObject("Arm", root);
        // A Ref gives null once its target is destroyed, so the test can ask whether the arm still
        // lives without touching freed memory.
        const Ref<Transform> armTransform = arm->transform();
        Spawn(root);
        tw.Frames(4);  // the clip has ended: its last pose is held
        c.change(*root, *arm);
        tw.Frame();  // destroys take effect at the end of it
        // Objects made now may take the memory of the ones destroyed.
        GameObject* later = tw->CreateObject("Arm", root);
        later->transform()->localPosition.y = -1;
        // Values the clip never gives, so a transform still at one of them was not written in the
        // next frame.
        root->transform()->localPosition.x = -3;
        if (Transform* t = armTransform.get()) t->localPosition.y = -2;
        tw.Frame();
        EXPECT_FLOAT_EQ(root->transform()->localPosition.x, 10);
        EXPECT_FLOAT_EQ(later->transform()->localPosition.y, -1);  // bound to the old arm
        // Must stop the case on a mismatch, because the check below dereferences the arm.
        ASSERT_EQ(armTransform.get() != nullptr, c.armBound);
        if (c.armBound) {
            EXPECT_FLOAT_EQ(armTransform->localPosition.y, 20);
        }
        // The destroy takes effect at the end of a frame, so one is run to remove this root before
        // the next case builds its own.
        tw->Destroy(root);
        tw.Frame();
    }
}

}  // namespace
