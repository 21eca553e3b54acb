/*
 * Tests scene loading, delayed calls, events, cloning and random ranges. Most tests build a
 * TestWorld, queue work such as a load, an Invoke or a Destroy, then step frames before checking
 * the result, because that work takes effect during a frame and not at the call. Components
 * publish operations and fields by name through Describe, and the Invoke and BoundEvent tests look
 * operations up by those names. The static counter in Marker is shared by its instances, so it has
 * to be reset before a measurement.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/BoundEvent.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Marker : public Component {
public:
    static int destroyed;
    void OnDestroy() override { ++destroyed; }
};
int Marker::destroyed = 0;

// The two loads show both halves of the rule: a request changes nothing until a frame runs, and
// the frame then swaps the scene's objects while the persistent one survives.
TEST(SceneTest, LoadHappensAtTheStartOfTheNextFrameAndKeepsPersistentObjects) {
    TestWorld tw;
    int loads = 0;
    tw->SetCatalog({
        {"Boot", [](World& w) { w.CreateObject("BootThing")->AddComponent<Marker>(); return true; }},
        {"Menu", [](World& w) { w.CreateObject("MenuThing"); return true; }},
    });
    tw->sceneLoaded.Subscribe(&loads, [&] { ++loads; });
    tw->LoadScene(0);
    tw.Frame();
    ASSERT_EQ(tw->activeScene().name(), "Boot");
    GameObject* keeper = tw->CreateObject("Keeper");
    tw->DontDestroyOnLoad(keeper);
    Ref<GameObject> keep = keeper;
    // Cleared after Boot has loaded, so the count below covers just what the change to Menu
    // destroys.
    Marker::destroyed = 0;

    tw->LoadScene("Menu");
    EXPECT_EQ(tw->activeSceneIndex(), 0);  // not yet
    EXPECT_NE(tw->activeScene().FindRoot("BootThing"), nullptr);
    tw.Frame();
    EXPECT_EQ(tw->activeSceneIndex(), 1);
    EXPECT_EQ(tw->activeScene().FindRoot("BootThing"), nullptr);
    EXPECT_NE(tw->activeScene().FindRoot("MenuThing"), nullptr);
    // BootThing carries the one Marker that goes; Keeper has none, so its survival is checked
    // through the Ref instead.
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_TRUE(keep);
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(tw->CanLoadScene("Menu"));
    EXPECT_FALSE(tw->CanLoadScene("Level9"));
}

TEST(SceneTest, UnknownScenesAreOneClearLogLine) {
    TestWorld tw;
    tw->SetCatalog({{"Menu", [](World&) { return true; }}});
    tw->LoadScene("Level9");
    tw->LoadScene(7);
    // The frame shows that the refused requests were not queued: it adds no further log lines.
    tw.Frame();
    EXPECT_EQ(tw.log().Texts(),
              (std::vector<std::string>{
                  "Scene 'Level9' couldn't be loaded because it is not in the build",
                  "Scene with build index 7 couldn't be loaded: the build has 1 scenes"}));
}

class Delayed : public Component {
public:
    std::vector<std::string> calls;
    // The frame number in the entry lets a test tell when the call ran, not just that it did.
    void Ping() { calls.push_back("Ping@" + std::to_string(Time::frameCount())); }
    void Pong() { calls.push_back("Pong"); }
    void Say(std::string s) { calls.push_back(s); }
    // These names are the strings that Invoke and FindOperation accept; renaming one here breaks
    // the lookups in the tests below.
    static void Describe(TypeBuilder<Delayed>& t) {
        t.Name("Delayed");
        t.Operation("Ping", &Delayed::Ping);
        t.Operation("Pong", &Delayed::Pong);
        t.Operation("Say", &Delayed::Say);
    }
};

TEST(InvokeTest, DelayedCallsByNameAndCancel) {
    TestWorld tw(0.1);
    auto* d = tw->CreateObject("D")->AddComponent<Delayed>();
    d->Invoke("Ping", 0);      // next frame at the earliest
    // Frames end at 0.1, 0.2 and 0.3 s, and the third is the first to reach 0.25, hence the
    // expected Ping@3.
    d->Invoke("Ping", 0.25f);  // frame at t = 0.3
    d->Invoke("Pong", 0.1f);
    EXPECT_TRUE(d->IsInvoking("Pong"));
    d->CancelInvoke("Pong");
    EXPECT_FALSE(d->IsInvoking("Pong"));
    tw.Frames(4);
    EXPECT_EQ(d->calls, (std::vector<std::string>{"Ping@1", "Ping@3"}));
    d->Invoke("Pong", 1);
    d->CancelInvoke();
    // Twenty frames of 0.1 s run well past the one-second delay, so a Pong that survived the
    // cancel would show up.
    tw.Frames(20);
    EXPECT_EQ(d->calls.size(), 2u);
}

TEST(InvokeTest, UnknownNameAndDestroyedTargetAreHarmless) {
    TestWorld tw;
    auto* d = tw->CreateObject("D")->AddComponent<Delayed>();
    d->Invoke("Nope", 0);
    EXPECT_EQ(tw.log().Texts(),
              (std::vector<std::string>{"Invoke: 'Nope' is not an operation of Delayed on 'D'"}));
    d->Invoke("Ping", 0.5f);
    Destroy(d->gameObject());
    tw.Frames(60);
    // The one line is from the unknown name; the Ping pending on the destroyed object is dropped
    // without a message.
    EXPECT_EQ(tw.log().Texts().size(), 1u);
}

TEST(BoundEventTest, CallsOperationsByNameThenListeners) {
    TestWorld tw;
    auto* d = tw->CreateObject("D")->AddComponent<Delayed>();
    BoundEvent e;
    // Say takes its text from the argument stored with the call, while Pong's entry below has an
    // empty one.
    e.calls.push_back({d, TypeOf<Delayed>().FindOperation("Say"), OpArg(std::string("hi")), false});
    e.calls.push_back({d, TypeOf<Delayed>().FindOperation("Pong"), {}, false});
    int heard = 0;
    e.AddListener([&] { ++heard; });
    e.Invoke();
    EXPECT_EQ(d->calls, (std::vector<std::string>{"hi", "Pong"}));
    EXPECT_EQ(heard, 1);
    Destroy(d->gameObject());
    tw.Frame();
    e.Invoke();  // the destroyed target is skipped
    // The listener is still called after the bound target has gone, so a skipped call does not end
    // the Invoke.
    EXPECT_EQ(heard, 2);
}

class Listener : public Component {
public:
    int heard = 0;
    void OnSignal() { ++heard; }
};

TEST(MulticastEventTest, SubscribeByObjectAndMember) {
    TestWorld tw;
    MulticastEvent signal;
    auto* a = tw->CreateObject("A")->AddComponent<Listener>();
    auto* b = tw->CreateObject("B")->AddComponent<Listener>();
    signal.Subscribe<&Listener::OnSignal>(a);
    signal.Subscribe<&Listener::OnSignal>(b);
    signal.Raise();
    signal.Unsubscribe<&Listener::OnSignal>(a);
    signal.Raise();
    // The first Raise reaches both; the second comes after a has unsubscribed and reaches b alone.
    EXPECT_EQ(a->heard, 1);
    EXPECT_EQ(b->heard, 2);
    // A destroyed subscriber that forgot to unsubscribe is skipped, not called.
    Destroy(b->gameObject());
    tw.Frame();
    signal.Raise();
    // a has left, so the one counted subscriber is b: its entry stays although its object is
    // destroyed.
    EXPECT_EQ(signal.SubscriberCount(), 1u);
}

// Eight threads add and remove subscribers while the main thread raises the signal, then the final
// count shows whether an addition or removal was lost.
TEST(MulticastEventTest, ConcurrentSubscribersAreNeverLost) {
    MulticastEvent signal;
    std::atomic<int> calls{0};
    constexpr int kThreads = 8, kEach = 200;
    // Sized in full before the threads start, so the element addresses used as subscriber keys are
    // distinct and do not move.
    std::vector<int> keys(kThreads * kEach);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                int* key = &keys[static_cast<std::size_t>(t * kEach + i)];
                signal.Subscribe(key, [&calls] { ++calls; });
                // Odd i removes its own key again, so each thread leaves 100 of its 200
                // subscribers, 800 in total.
                if (i % 2) signal.Unsubscribe(key);
            }
        });
    }
    for (int i = 0; i < 50; ++i) signal.Raise();  // raising while others subscribe
    for (auto& th : threads) th.join();
    EXPECT_EQ(signal.SubscriberCount(), static_cast<std::size_t>(kThreads * kEach / 2));
    // How many calls the racing raises made depends on timing, so the count restarts before the
    // one Raise that is checked.
    calls = 0;
    signal.Raise();
    EXPECT_EQ(calls.load(), kThreads * kEach / 2);
}

// ---- cloning ----

class Holder : public Component {
public:
    int number = 0;
    std::string label;
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<Holder> peer;
    std::vector<Ref<GameObject>> many;
    // The clone test expects the fields named here to carry over, so a new field that matters to
    // copying belongs in this list too.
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

// References to objects within the template must point at their counterparts in the clone, while
// references to objects outside it stay as they are.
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
    // One inner and one outer reference in the same list show that elements are remapped one by
    // one.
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
    // A component reference is remapped as well: it leads to the Holder on the copied child, not
    // to the template's.
    EXPECT_EQ(hc->peer.get(), copyChild->GetComponent<Holder>());
    EXPECT_EQ(hc->many[0].get(), copyChild);
    EXPECT_EQ(hc->many[1].get(), world);
    EXPECT_EQ(copy->transform()->localPosition, Vec3(3, 4));
}

// An int range leaves out its upper end, so RangeInt(0, 3) gives 0, 1 or 2; the float check
// accepts both ends.
TEST(RandomTest, RangesKeepTheirEndsAndRepeatWithTheSeed) {
    Random::InitState(42);
    std::vector<int> first;
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 1000; ++i) {
        int v = Random::RangeInt(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        sawHigh |= v == 2;
        if (i < 10) first.push_back(v);
        float f = Random::RangeFloat(-1, 1);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty int range returns its lower bound.
    EXPECT_EQ(Random::RangeInt(5, 5), 5);
    Random::InitState(42);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Random::RangeInt(0, 3), first[static_cast<std::size_t>(i)]);
        // Drawn to match the first loop, where a float followed each int; its value is not needed.
        Random::RangeFloat(-1, 1);
    }
}

}  // namespace
