// The settings object: its one-time fade, the volume sliders and the layout switch.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "game/app/AccountData.h"
#include "game/app/PreferenceKeys.h"
#include "game/app/SliderRegulator.h"
#include "game/app/VolumeRegulator.h"
#include "game/menu/ResolutionCheck.h"
#include "tests/game/menu/MenuShellFixture.h"

namespace menu_test {
namespace {

using engine::GameObject;
using game::AccountData;
using game::SettingsManager;
using game::SliderRegulator;
using Type = game::SliderRegulator::TypeSound;

// Checks the settings objects by running frames and reading back volumes, pictures and visibility:
// the single fade of the settings image, the sliders that write the volumes, and the switch
// between two layouts by screen height. A slider change travels from the slider through its
// regulator into the account data and the preferences, and for music on to the audio source at a
// later physics step. Sliders and managers do their starting work with the first frame, so tests
// set fields before it and look at results after it.
class SettingsTest : public MenuShellTest {
protected:
    SettingsTest() : MenuShellTest(1.0 / 60.0) {}
    // The screen size is shared by the whole process and the layout test changes it, so it is put
    // back for the tests that follow.
    ~SettingsTest() override { engine::Screen::SetSize(1920, 1080); }

    SettingsManager* MakeSettings(const std::string& name) {
        GameObject* root = testing_support::CreateUiObject(tw, name);
        GameObject* picture = testing_support::CreateUiObject(tw, "SettingsImage", root);
        auto* manager = root->AddComponent<SettingsManager>();
        manager->_settingsImage = picture->AddComponent<engine::Image>();
        return manager;
    }

    // A slider from 0 to 1 with its on/off picture; shown (started) with the next frame.
    SliderRegulator* MakeSlider(Type type) {
        GameObject* icon = testing_support::CreateUiObject(tw, "Icon", canvas);
        icon->AddComponent<engine::Image>();
        GameObject* object = MakeButton("Slider", {0, 0}, canvas, {500, 50});
        object->AddComponent<engine::Slider>();
        auto* regulator = object->AddComponent<SliderRegulator>();
        // Set before the first frame, because the regulator needs to know its sound type when it
        // starts and places the slider.
        regulator->_typeSound = type;
        regulator->_image = icon->GetComponent<engine::Image>();
        regulator->_spriteOn = NamedSprite("on");
        regulator->_spriteOff = NamedSprite("off");
        return regulator;
    }
    // What a drag does: the slider moves and its value-changed event calls Change.
    void Drag(SliderRegulator* regulator, float value) {
        // MakeSlider does not set _slider, so callers run a frame before the first drag.
        regulator->_slider->SetValue(value);
        regulator->Change();
    }
    static std::string Picture(SliderRegulator* r) {
        return r->_image->sprite ? r->_image->sprite->name : "(none)";
    }
};

TEST_F(SettingsTest, TheSettingsImageFadesInOnceInFiftyOnePhysicsSteps) {
    SettingsManager* first = MakeSettings("Settings");
    engine::Image* image = first->_settingsImage.get();
    tw.Frame();
    EXPECT_EQ(image->color.a, 0.0f);
    // Frames of 1/60 s hold at most one physics step of 0.02 s: each change is one step.
    int steps = 0;
    double firstChange = -1;
    float last = image->color.a;
    // The fade begins at about 3 seconds and its 51 steps of 0.02 s end near 4.02, so six seconds
    // also leaves time to notice a step too many.
    while (now() < 6.0) {
        tw.Frame();
        if (image->color.a == last) continue;
        ++steps;
        if (firstChange < 0) firstChange = now();
        last = image->color.a;
    }
    float expected = 0;
    // Adds up in the same way as the fade, because the result is compared exactly. A single
    // multiplication by 51 could round differently. Fifty steps come to about 1 and the last one
    // takes the alpha to about 1.02.
    for (int i = 0; i < 51; ++i) expected += 0.02f;
    EXPECT_EQ(steps, 51);
    EXPECT_EQ(image->color.a, expected);
    EXPECT_NEAR(image->color.a, 1.02f, 1e-4f);
    EXPECT_GE(firstChange, 3.0);
    EXPECT_LT(firstChange, 3.1);

    // A later scene's copy goes at its start; the first keeps its look and fades no more.
    SettingsManager* second = MakeSettings("Settings (2)");
    // Both settings objects exist until the copy starts, so the Ref is taken now to show its
    // removal afterwards.
    engine::Ref<GameObject> secondObject(second->gameObject());
    tw.Frames(2);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(SettingsManager::Instance.get(), first);
    EXPECT_EQ(image->color.a, expected);
}

TEST_F(SettingsTest, TheMusicSliderStoresThePositionToThePowerOneAndAHalf) {
    GameObject* music = tw->CreateObject("Music");
    auto* source = music->AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClip::Silent("tune", 30, 8000));
    source->SetLoop(true);
    music->AddComponent<game::VolumeRegulator>()->TypeSound = Type::Music;
    source->Play();
    SliderRegulator* slider = MakeSlider(Type::Music);
    tw.Frame();

    struct Case {
        float position, stored, played;
        const char* picture;
    };
    // For position 0.5 the stored volume is 0.5 to the power 1.5, or 0.35355, and the source plays
    // at 0.4 times that, 0.14142. At full position it plays at 0.4, not at 1.
    for (const Case& c : {Case{0.5f, 0.35355f, 0.14142f, "on"}, Case{1.0f, 1.0f, 0.4f, "on"},
                          Case{0.0f, 0.0f, 0.0f, "off"}}) {
        SCOPED_TRACE(c.position);
        Drag(slider, c.position);
        EXPECT_NEAR(AccountData::VolumeMusic(), c.stored, 1e-4f);
        // The default of -1 tells a missing key from a stored 0, which matters for the last case.
        EXPECT_NEAR(engine::PlayerPrefs::GetFloat(game::PrefKeys::VolumeMusic, -1), c.stored,
                    1e-4f);
        tw.Frames(2);  // the regulator follows at the next physics step
        EXPECT_NEAR(source->volume(), c.played, 1e-4f);
        EXPECT_EQ(Picture(slider), c.picture);
    }
}

TEST_F(SettingsTest, TheSoundsSliderStoresItsPosition) {
    SliderRegulator* slider = MakeSlider(Type::Sounds);
    tw.Frame();
    Drag(slider, 0);
    EXPECT_EQ(AccountData::VolumeSounds(), 0.0f);
    EXPECT_EQ(Picture(slider), "off");
    // Unlike music, the sounds volume is the position itself: 0.3 is stored as 0.3. Coming up from
    // 0 also shows the picture changing back.
    Drag(slider, 0.3f);
    EXPECT_FLOAT_EQ(AccountData::VolumeSounds(), 0.3f);
    EXPECT_EQ(Picture(slider), "on");
}

TEST_F(SettingsTest, ShowingTheSlidersKeepsTheLastChoiceAndStoresNothing) {
    // Stores what a music slider at 0.5 would have stored, so the slider has to undo the power to
    // come back to 0.5.
    AccountData::VolumeMusic(std::pow(0.5f, 1.5f));
    AccountData::VolumeSounds(0.0f);
    const float storedMusic = engine::PlayerPrefs::GetFloat(game::PrefKeys::VolumeMusic, -1);
    int writes = 0;
    SliderRegulator* music = MakeSlider(Type::Music);
    // Added before the first frame, so that a change event raised while the regulator places the
    // slider would be counted.
    music->GetComponent<engine::Slider>()->onValueChanged.AddListener([&writes] { ++writes; });
    SliderRegulator* sounds = MakeSlider(Type::Sounds);
    tw.Frames(3);
    EXPECT_NEAR(music->_slider->value(), 0.5f, 1e-5f);
    EXPECT_NEAR(music->Value, 0.5f, 1e-5f);
    EXPECT_EQ(sounds->_slider->value(), 0.0f);
    EXPECT_EQ(Picture(sounds), "off");
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat(game::PrefKeys::VolumeMusic, -1), storedMusic);
}

TEST_F(SettingsTest, ASliderOutsideZeroToOneStoresAClampedVolume) {
    SliderRegulator* sounds = MakeSlider(Type::Sounds);
    SliderRegulator* music = MakeSlider(Type::Music);
    for (SliderRegulator* s : {sounds, music}) {
        auto* slider = s->GetComponent<engine::Slider>();
        // The wider range is in place before the sliders start, so that the drags below can reach
        // values outside 0 to 1.
        slider->minValue = -1;
        slider->maxValue = 2;
    }
    tw.Frame();
    Drag(sounds, 1.7f);
    // Raising -0.4 to the power 1.5 gives no real number, so a negative position has to end up as
    // 0 rather than go through the power as it stands.
    Drag(music, -0.4f);
    EXPECT_EQ(AccountData::VolumeSounds(), 1.0f);
    EXPECT_EQ(AccountData::VolumeMusic(), 0.0f);
    EXPECT_EQ(Picture(music), "off");
}

TEST_F(SettingsTest, TheLayoutFollowsTheScreenHeight) {
    GameObject* compact = testing_support::CreateUiObject(tw, "Compact", canvas);
    GameObject* roomy = testing_support::CreateUiObject(tw, "Roomy", canvas);
    GameObject* both = testing_support::CreateUiObject(tw, "Both", canvas);
    auto* check = tw->CreateObject("Layout")->AddComponent<game::ResolutionCheck>();
    // One object is in both lists on purpose. It turns out visible only when the new layout is on,
    // so the new list has the last word.
    check->oldObjectsPositions = {compact, both};
    check->newObjectsPositions = {roomy, both};
    struct Case {
        int height;
        bool compact, roomy, both;
    };
    // A height of 1080 still counts as the old layout and 1081 is the first of the new. The
    // heights alternate so that the same component has to switch in both directions.
    for (const Case& c : {Case{1080, true, false, false}, Case{1081, false, true, true},
                          Case{720, true, false, false}, Case{1440, false, true, true}}) {
        SCOPED_TRACE(c.height);
        engine::Screen::SetSize(1920, c.height);
        tw.Frame();
        EXPECT_EQ(compact->activeSelf(), c.compact);
        EXPECT_EQ(roomy->activeSelf(), c.roomy);
        EXPECT_EQ(both->activeSelf(), c.both);
    }
}

}  // namespace
}  // namespace menu_test
