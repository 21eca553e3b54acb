#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct Audible {
    virtual ~Audible() = default;
    virtual int Loudness() const = 0;
};
class Plain : public Component {};
// The interface comes second, so a cast to it moves the pointer.
class Loud : public Component, public Audible {
public:
    int Loudness() const override { return 11; }
};
class Louder : public Loud {
public:
    int Loudness() const override { return 12; }
};

// Casts by type are remembered per component type: the second lookup must give what the first
// (a real dynamic_cast) gave, for exact types, derived types and a cross-cast to an interface.
TEST(LookupTest, RepeatedLookupsCastLikeDynamicCast) {
    testing_support::TestWorld tw;
    GameObject* o = tw->CreateObject("o");
    Component* plain = o->AddComponent<Plain>();
    Loud* loud = o->AddComponent<Loud>();
    Louder* louder = o->AddComponent<Louder>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(o->GetComponent<Loud>(), loud);
        EXPECT_EQ(o->GetComponents<Loud>(), (std::vector<Loud*>{loud, louder}));
        EXPECT_EQ(o->GetComponent<Louder>(), louder);
        EXPECT_EQ(o->GetComponents<Audible>(),
                  (std::vector<Audible*>{dynamic_cast<Audible*>(loud), dynamic_cast<Audible*>(louder)}));
        EXPECT_EQ(o->GetComponents<Audible>()[1]->Loudness(), 12);
        EXPECT_EQ(o->GetComponent<Plain>(), plain);
    }
}

// A search of active objects gives the same objects, in the same order, as a full walk that
// checks each one.
TEST(LookupTest, FindObjectsOfTypeSkipsInactiveBranchesOnly) {
    testing_support::TestWorld tw;
    GameObject* a = tw->CreateObject("a");
    GameObject* hidden = tw->CreateObject("hidden", a);
    GameObject* under = tw->CreateObject("under", hidden);
    GameObject* b = tw->CreateObject("b");
    GameObject* c = tw->CreateObject("c", b);
    for (GameObject* o : {a, hidden, under, b, c}) o->AddComponent<Loud>();
    hidden->SetActive(false);
    std::vector<GameObject*> found;
    for (Loud* l : tw->FindObjectsOfType<Loud>()) found.push_back(l->gameObject());
    EXPECT_EQ(found, (std::vector<GameObject*>{a, b, c}));
    found.clear();
    for (Loud* l : tw->FindObjectsOfType<Loud>(true)) found.push_back(l->gameObject());
    EXPECT_EQ(found, (std::vector<GameObject*>{a, hidden, under, b, c}));
    EXPECT_EQ(tw->FindObjectOfType<Loud>()->gameObject(), a);
    a->SetActive(false);
    EXPECT_EQ(tw->FindObjectOfType<Loud>()->gameObject(), b);
}

}  // namespace
