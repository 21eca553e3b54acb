#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameLanguage.h"
#include "game/level/AnimalClick.h"
#include "game/level/IconPopupController.h"
#include "game/level/Level.h"
#include "tests/game/LanguageTestKit.h"
#include "tests/support/UiTestSupport.h"

namespace finder_test {

using engine::Asset;
using engine::AudioClip;
using engine::GameObject;
using game::GameLanguage;
using game_test::SetLanguage;

constexpr double kFrame = 0.125;
constexpr double kShutterSeconds = 0.5;

inline Asset<AudioClip> Sound(const std::string& name, double seconds) {
    return testing_support::SilentClip(name, seconds);
}

// The popup's controller: "Start" plays a one-second closing animation that starts the flight
// at once and ends the popup when it is over, as the level's popups do.
inline Asset<engine::AnimatorController> PopupController() {
    auto close = std::make_shared<engine::AnimationClip>();
    close->name = "PopupClose";
    close->length = 1;
    close->AddEvent(0.05f, "StartAnimPopUp");
    close->AddEvent(0.95f, "DestroyPopUp");
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Popup";
    c->AddParameter("Start", engine::AnimatorParameterType::Trigger);
    engine::AnimatorLayer& layer = c->AddLayer("Base");
    layer.AddState("Shown");
    layer.AddState("Close", close);
    engine::AnimatorTransition start;
    start.to = "Close";
    start.conditions = {{engine::ConditionMode::If, "Start", 0}};
    layer.states[0].transitions.push_back(start);
    return c;
}

// A level scene with the real level controller: a panel, the popup template, the language
// mixer groups and four items to find ("cat", "dog", "owl", "fox"). Finders are made under
// the level at spots a tap reaches (the popup opens in the middle, away from them).
class FinderFixture : public game_test::LanguageWorldTest {
public:
    FinderFixture() : LanguageWorldTest(kFrame) {}

    GameObject* canvas = nullptr;
    GameObject* levelObject = nullptr;
    game::Level* level = nullptr;
    game::IconPopupController* popupTemplate = nullptr;

    void SetUp() override {
        LanguageWorldTest::SetUp();

        canvas = testing_support::CreateUiObject(tw, "Canvas");
        canvas->AddComponent<engine::Canvas>();
        levelObject = testing_support::CreateUiObject(tw, "Level", canvas);
        testing_support::RectOf(levelObject)->sizeDelta = {1920, 1080};
        GameObject* panel = testing_support::CreateUiObject(tw, "Panel", levelObject);

        GameObject* popup = testing_support::CreateUiObject(tw, "Popup", levelObject);
        popup->AddComponent<engine::Image>();
        popup->AddComponent<engine::Animator>()->controller = PopupController();
        popupTemplate = popup->AddComponent<game::IconPopupController>();

        level = levelObject->AddComponent<game::Level>();
        level->Panel = panel;
        level->IconPopupController = popupTemplate;
        level->FotoShot = Sound("FotoShot", kShutterSeconds);
        level->LevelNumber = 1;
        for (const char* name : {"cat", "dog", "owl", "fox"}) {
            game::AnimalObject item;
            item.AnimalName = name;
            level->PanelItems.push_back(item);
        }
    }

    // A tappable 200 x 200 picture under the level.
    GameObject* Picture(const std::string& name, engine::Vec2 at) {
        GameObject* o = testing_support::CreateUiObject(tw, name, levelObject);
        testing_support::RectOf(o)->sizeDelta = {200, 200};
        testing_support::RectOf(o)->SetAnchoredPosition(at);
        o->AddComponent<engine::Image>();
        return o;
    }

    // Clips "<item>_<code>" (the spoken name, 1 s) and "<item>_<code>_own" (its sound, 3 s)
    // for each language.
    static std::vector<Asset<AudioClip>> Clips(const std::string& item, const std::string& code,
                                               bool withOwnSound = true) {
        std::vector<Asset<AudioClip>> clips{Sound(item + "_" + code, 1)};
        if (withOwnSound) clips.push_back(Sound(item + "_" + code + "_own", 3));
        return clips;
    }
    template <class Finder>
    static void FillClips(Finder& f, const std::string& item, bool withOwnSound = true) {
        f.playClips = Clips(item, "ru", withOwnSound);
        f.playClipsEng = Clips(item, "en", withOwnSound);
        f.playClipsSpanish = Clips(item, "es", withOwnSound);
        f.playClipsItalian = Clips(item, "it", withOwnSound);
        f.playClipsChina = Clips(item, "zh", withOwnSound);
        f.playClipsGerman = Clips(item, "de", withOwnSound);
    }

    game::AnimalClick* Finder(const std::string& item, engine::Vec2 at,
                              const std::string& objectName = "") {
        GameObject* o = Picture(objectName.empty() ? item : objectName, at);
        auto* finder = o->AddComponent<game::AnimalClick>();
        finder->AnimalName = item;
        FillClips(*finder, item);
        return finder;
    }

    // What started playing on an object, as "time clip -> group" (times from `since`).
    std::vector<std::string> Played(GameObject* object, double since = 0) {
        std::vector<std::string> lines;
        for (const auto& e : device().EventsOf(engine::AudioEvent::Kind::OneShot)) {
            if (e.object != object->Path()) continue;
            char at[32];
            std::snprintf(at, sizeof at, "%.3f ", e.time - since);
            lines.push_back(at + e.clip + " -> " + e.group);
        }
        return lines;
    }

    bool Found(const std::string& item) { return level->HasShowItem(item); }
    bool PopupOpen() { return static_cast<bool>(level->currentIconPopupController); }

    // Taps the object and returns the time of the frame the click happened in.
    double TapAt(GameObject* object) {
        EXPECT_TRUE(testing_support::TapObject(tw, object));
        return now();
    }

    // Runs until the level has no popup any more (at most 10 s).
    void WaitForPopupToClose() {
        const double end = now() + 10;
        while ((PopupOpen() || popupClones() > 0) && now() < end) tw.Frame();
        ASSERT_FALSE(PopupOpen());
    }
    int popupClones() {
        int count = 0;
        for (std::size_t i = 0; i < levelObject->childCount(); ++i) {
            GameObject* child = levelObject->child(i);
            if (child != popupTemplate->gameObject() &&
                child->GetComponent<game::IconPopupController>() && !child->isDestroying())
                ++count;
        }
        return count;
    }
};

}  // namespace finder_test
