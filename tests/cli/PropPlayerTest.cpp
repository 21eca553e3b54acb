#include <optional>
#include <string>

#include "cli/PropPlayer.h"
#include "engine/ui/UiSystem.h"
#include "game/level/props/ShowOtherObject.h"
#include "tests/game/level/FinderTestKit.h"

namespace finder_test {
namespace {

using cli::PropPlayer;
using game::ShowOtherObject;

// What the automatic player taps to get at an item it cannot reach: the prop that takes away
// what covers the item, or the one that shows what the item lies in.
class PropPlayerTest : public FinderFixture {
public:
    ShowOtherObject* Prop(GameObject* o, GameObject* shows, bool hidesItself = true) {
        auto* prop = o->AddComponent<ShowOtherObject>();
        prop->NewGameObject = shows;
        prop->IsHideMainObject = hidesItself;
        return prop;
    }
    GameObject* Hidden(const std::string& name, engine::Vec2 at) {
        GameObject* o = Picture(name, at);
        o->SetActive(false);
        return o;
    }
    GameObject* Opener(GameObject* target) {
        engine::UiSystem::Of(tw.world()).Refresh();
        auto choice = PropPlayer::OpenerOf(tw.world(), *target, [this](GameObject& o) {
            return testing_support::TapPointOf(tw, &o);
        });
        return choice ? choice->prop : nullptr;
    }
};

TEST_F(PropPlayerTest, OpensWhatCoversAnItemOrWhatItLiesIn) {
    GameObject* cat = Finder("cat", {-500, 0})->gameObject();
    GameObject* bush = Picture("Bush", {-500, 0});
    Prop(bush, Hidden("BushAside", {-300, 0}));

    GameObject* chestOpen = Hidden("ChestOpen", {400, 0});
    GameObject* fox = Finder("fox", {0, 0})->gameObject();
    fox->SetParent(chestOpen, false);
    GameObject* chest = Picture("Chest", {400, -300});
    Prop(chest, chestOpen, false);

    // A lantern over the owl that stays where it is when tapped: no help.
    GameObject* owl = Finder("owl", {0, 300})->gameObject();
    Prop(Picture("Lantern", {0, 300}), Hidden("Glow", {0, 0}), false)->IsToggle = true;
    tw.Frame();

    EXPECT_EQ(Opener(cat), bush);
    EXPECT_EQ(Opener(fox), chest);
    EXPECT_EQ(Opener(owl), nullptr);

    bush->GetComponent<ShowOtherObject>()->OnClick();
    chest->GetComponent<ShowOtherObject>()->OnClick();
    tw.Frame();
    EXPECT_EQ(Opener(cat), nullptr) << "in reach now";
    EXPECT_EQ(Opener(fox), nullptr);
    EXPECT_TRUE(testing_support::TapPointOf(tw, cat));
    EXPECT_TRUE(testing_support::TapPointOf(tw, fox));
}

}  // namespace
}  // namespace finder_test
