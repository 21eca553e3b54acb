/*
 * Loads scenes from a small catalog and checks when the change happens and what survives it.
 * LoadScene records a request that the next frame carries out, so each check comes either before
 * or after a call to Frame. Requests that the catalog cannot meet end as log lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    // Destructions before this point must not count towards the change of scene measured next.
    Marker::destroyed = 0;

    tw->LoadScene("Menu");
    EXPECT_EQ(tw->activeSceneIndex(), 0);  // not yet
    EXPECT_NE(tw->activeScene().FindRoot("BootThing"), nullptr);
    tw.Frame();
    EXPECT_EQ(tw->activeSceneIndex(), 1);
    EXPECT_EQ(tw->activeScene().FindRoot("BootThing"), nullptr);
    EXPECT_NE(tw->activeScene().FindRoot("MenuThing"), nullptr);
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_TRUE(keep);
    // One notification came from Boot and one from Menu, as the subscription was made before the
    // first load.
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(tw->CanLoadScene("Menu"));
    EXPECT_FALSE(tw->CanLoadScene("Level9"));
}

TEST(SceneTest, UnknownScenesAreOneClearLogLine) {
    TestWorld tw;
    tw->SetCatalog({{"Menu", [](World&) { return true; }}});
    tw->LoadScene("Level9");
    tw->LoadScene(7);
    tw.Frame();
    // The messages appear in request order, and index 7 is refused because the catalog's single
    // scene has index 0.
    EXPECT_EQ(tw.log().Texts(),
              (std::vector<std::string>{
                  "Scene 'Level9' couldn't be loaded because it is not in the build",
                  "Scene with build index 7 couldn't be loaded: the build has 1 scenes"}));
}

}  // namespace
