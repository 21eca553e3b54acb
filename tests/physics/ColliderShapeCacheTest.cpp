// A collider keeps its world shape between steps until something it is worked out from
// changes: whatever changes up the chain, the kept shape is the one worked out afresh.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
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
    return std::memcmp(&a, &b, sizeof a) == 0;
}

float Any(float from, float to) { return Random::RangeFloat(from, to); }
Vec2 AnyVec2(float from, float to) { return {Any(from, to), Any(from, to)}; }

// Interface objects (rect transforms, canvases) and plain transforms mixed, as the levels
// have them; random changes to every field a shape is worked out from, and to none.
TEST(ColliderShapeCacheTest, TheKeptShapeIsAlwaysTheOneWorkedOutAfresh) {
    testing_support::TestWorld tw{0.02};
    Random::InitState(11);
    GameObject* root = testing_support::CreateUiObject(tw, "Root");
    std::vector<engine::Canvas*> added{root->AddComponent<engine::Canvas>()};
    GameObject* panel = testing_support::CreateUiObject(tw, "Panel", root);
    GameObject* plain = tw->CreateObject("Plain", panel);
    GameObject* holder = testing_support::CreateUiObject(tw, "Holder", plain);
    GameObject* box = testing_support::CreateUiObject(tw, "Box", holder);
    GameObject* ball = tw->CreateObject("Ball", panel);
    auto* boxCollider = box->AddComponent<engine::BoxCollider2D>();
    auto* ballCollider = ball->AddComponent<engine::CircleCollider2D>();
    const std::vector<GameObject*> chain{root, panel, plain, holder, box, ball};

    for (int i = 0; i < 600; ++i) {
        GameObject* o = chain[static_cast<std::size_t>(Random::RangeInt(0, 6))];
        engine::Transform* t = o->transform();
        RectTransform* rt = RectTransform::Of(o);
        std::string what;
        switch (Random::RangeInt(0, 12)) {
            case 0:
                t->localPosition = Vec3(Any(-300, 300), Any(-300, 300), Any(-1, 1));
                what = "position";
                break;
            case 1:
                t->localEulerAngles.z = Any(-180, 180);
                if (Random::RangeInt(0, 3) == 0) t->localEulerAngles.y = Any(-180, 180);
                what = "rotation";
                break;
            case 2:
                t->localScale = Vec3(Any(-2, 2), Any(-2, 2), 1);
                what = "scale";
                break;
            case 3:
                if (!rt) continue;
                rt->anchorMin = AnyVec2(0, 1);
                rt->anchorMax = AnyVec2(0, 1);
                what = "anchors";
                break;
            case 4:
                if (!rt) continue;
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
                if (added.empty() || Random::RangeInt(0, 2) == 0) {
                    if (o->GetComponent<engine::Canvas>()) continue;
                    added.push_back(o->AddComponent<engine::Canvas>());
                    what = "canvas added";
                } else {
                    const auto which = static_cast<std::size_t>(
                        Random::RangeInt(0, static_cast<int>(added.size())));
                    engine::Destroy(added[which]);
                    added.erase(added.begin() + static_cast<std::ptrdiff_t>(which));
                    tw.Frame();  // gone at the end of the frame
                    what = "canvas removed";
                }
                break;
            case 7: {
                GameObject* to = Random::RangeInt(0, 2) ? holder : panel;
                box->SetParent(to, Random::RangeInt(0, 2) == 0);
                what = "box moved to " + to->name();
                break;
            }
            case 8:
                boxCollider->offset = AnyVec2(-20, 20);
                boxCollider->size = AnyVec2(1, 80);
                ballCollider->radius = Any(1, 40);
                what = "collider fields";
                break;
            case 9:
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
            const Shape2D kept = c->CurrentShape();
            ASSERT_TRUE(SameBits(kept, c->WorldShape())) << c->gameObject()->name();
        }
    }
}

}  // namespace
