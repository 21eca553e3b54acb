#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameLanguage.h"
#include "game/guide/PomsyGameController.h"
#include "tests/game/LanguageTestKit.h"
#include "tests/support/UiTestSupport.h"

namespace guide_test {

using engine::Asset;
using engine::AudioClip;
using engine::GameObject;
using game::GameLanguage;
using game::PomsyGameController;
using game_test::SetLanguage;

// Frames of 1/8 s: every wait and clip length below is a whole number of frames, so the
// timeline can be checked exactly.
constexpr double kFrame = 0.125;

inline Asset<AudioClip> Voice(const std::string& name, double seconds) {
    return testing_support::SilentClip(name, seconds);
}

// A figure's controller: an idle state, the idle prompt's "PomsyMove" and "Hidden", which the
// "Hide" trigger leads to from either.
inline Asset<engine::AnimatorController> FigureController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "Pomsy";
    c->AddParameter("Hide", engine::AnimatorParameterType::Trigger);
    engine::AnimatorLayer& layer = c->AddLayer("Base");
    for (const char* state : {"Idle", "PomsyMove", "Hidden"}) layer.AddState(state);
    engine::AnimatorTransition hide;
    hide.to = "Hidden";
    hide.conditions = {{engine::ConditionMode::If, "Hide", 0}};
    layer.states[0].transitions.push_back(hide);
    layer.states[1].transitions.push_back(hide);
    return c;
}

// A level's guide with three figures, one clip set per language (of different sizes, named
// "<kind>_<language>_<index>"), and the language mixer groups.
class GuideFixture : public game_test::LanguageWorldTest {
public:
    GuideFixture() : LanguageWorldTest(kFrame) {}

    GameObject* canvas = nullptr;
    GameObject* helloFigure = nullptr;
    GameObject* wayFigure = nullptr;
    GameObject* whatFigure = nullptr;
    PomsyGameController* guide = nullptr;

    void SetUp() override {
        engine::Random::InitState(7);
        LanguageWorldTest::SetUp();
        canvas = testing_support::CreateUiObject(tw, "Canvas");
        helloFigure = MakeFigure("HelloPomsy");
        wayFigure = MakeFigure("WayPomsy");
        whatFigure = MakeFigure("WhatPomsy");
    }

    GameObject* MakeFigure(const std::string& name) {
        GameObject* figure = testing_support::CreateUiObject(tw, name, canvas);
        figure->AddComponent<engine::Animator>()->controller = FigureController();
        figure->SetActive(false);
        return figure;
    }

    // Clips named e.g. "hello_en_0" .. "hello_en_<count-1>", each `seconds` long.
    static std::vector<Asset<AudioClip>> Set(const std::string& prefix, int count,
                                             double seconds) {
        std::vector<Asset<AudioClip>> clips;
        for (int i = 0; i < count; ++i)
            clips.push_back(Voice(prefix + "_" + std::to_string(i), seconds));
        return clips;
    }

    // A guide on a new object, its sets filled; its greeting starts with the next frame.
    PomsyGameController* MakeGuide(const std::string& name = "Guide") {
        auto* g = tw->CreateObject(name)->AddComponent<PomsyGameController>();
        g->helloClips = Set("hello_ru", 3, 2);
        g->helloClipsEng = Set("hello_en", 1, 2);
        g->helloClipsSpanish = Set("hello_es", 4, 2);
        g->helloClipsItalian = Set("hello_it", 2, 2);
        g->helloClipsChinese = Set("hello_zh", 5, 2);
        g->helloClipsGerman = Set("hello_de", 3, 2);
        g->wayClips = Set("way_ru", 2, 1.5);
        g->wayClipsEng = Set("way_en", 1, 1.5);
        g->wayClipsSpanish = Set("way_es", 1, 1.5);
        g->wayClipsItalian = Set("way_it", 1, 1.5);
        g->wayClipsChinese = Set("way_zh", 1, 1.5);
        g->wayClipsGerman = Set("way_de", 1, 1.5);
        g->whatClips = Set("what_ru", 1, 1);
        g->whatClipsEng = Set("what_en", 1, 1);
        g->whatClipsSpanish = Set("what_es", 1, 1);
        g->whatClipsItalian = Set("what_it", 1, 1);
        g->whatClipsChinese = Set("what_zh", 1, 1);
        g->whatClipsGerman = Set("what_de", 1, 1);
        g->applause = Voice("applause", 2.5);
        g->helloAnimator = helloFigure->GetComponent<engine::Animator>();
        g->wayAnimator = wayFigure->GetComponent<engine::Animator>();
        g->whatAnimator = whatFigure->GetComponent<engine::Animator>();
        return g;
    }

    // One-shots the guide's voice started, as "clip -> group" in order.
    std::vector<std::string> Spoken() {
        std::vector<std::string> lines;
        for (const auto& e : device().EventsOf(engine::AudioEvent::Kind::OneShot))
            lines.push_back(e.clip + " -> " + e.group);
        return lines;
    }

    // Runs frames until the condition holds (at most `limit` seconds); false if it never did.
    template <class F>
    bool RunUntil(F&& condition, double limit = 60) {
        const double end = now() + limit;
        while (!condition()) {
            if (now() >= end) return false;
            tw.Frame();
        }
        return true;
    }

    static std::string State(GameObject* figure) {
        return figure->GetComponent<engine::Animator>()->CurrentStateName();
    }
};

}  // namespace guide_test
