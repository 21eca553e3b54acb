/*
 * Clones a small object tree and checks that plain values are copied while references are sorted
 * by where they point. A reference into the template's own tree must lead to the matching part of
 * the copy, and one to an object outside it must stay as it was. Holder carries one field for each
 * kind of value under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Holder : public Component {
public:
    int number = 0;
    std::string label;
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<Holder> peer;
    std::vector<Ref<GameObject>> many;
    static void Describe(TypeBuilder<Holder>& t) {
        t.Name("Holder");
        t.Field("number", &Holder::number);
        t.Field("label", &Holder::label);
        t.Field("inside", &Holder::inside);
        t.Field("outside", &Holder::outside);
        t.Field("peer", &Holder::peer);
        t.Field("many", &Holder::many);
    }
};

TEST(InstantiateTest, DeepCopyRemapsInternalReferences) {
    TestWorld tw;
    GameObject* world = tw->CreateObject("Outside");
    GameObject* tpl = tw->CreateObject("Template");
    GameObject* child = tw->CreateObject("Child", tpl);
    tpl->SetActive(false);
    auto* h = tpl->AddComponent<Holder>();
    auto* ch = child->AddComponent<Holder>();
    h->number = 7;
    h->label = "seven";
    h->inside = child;
    h->outside = world;
    h->peer = ch;
    // One entry from each side of the tree's edge: the copy must hold {copyChild, world}, so
    // elements of a list are remapped one by one.
    h->many = {child, world};
    tpl->transform()->localPosition = {3, 4};

    GameObject* copy = tw->Instantiate(*tpl, nullptr);
    EXPECT_FALSE(copy->activeSelf());  // a clone keeps the template's active flag
    auto* hc = copy->GetComponent<Holder>();
    GameObject* copyChild = copy->Find("Child");
    ASSERT_NE(copyChild, nullptr);
    EXPECT_EQ(hc->number, 7);
    EXPECT_EQ(hc->label, "seven");
    EXPECT_EQ(hc->inside.get(), copyChild);
    EXPECT_EQ(hc->outside.get(), world);
    // A reference to a component is remapped too, to the Holder on the copied child.
    EXPECT_EQ(hc->peer.get(), copyChild->GetComponent<Holder>());
    EXPECT_EQ(hc->many[0].get(), copyChild);
    EXPECT_EQ(hc->many[1].get(), world);
    EXPECT_EQ(copy->transform()->localPosition, Vec3(3, 4));
}

}  // namespace
