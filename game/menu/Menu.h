#pragma once

#include <functional>

#include "engine/anim/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunContext.h"
#include "engine/core/Routine.h"
#include "engine/platform/DateTime.h"
#include "game/app/SceneType.h"

namespace engine {
class Input;
}  // namespace engine

namespace game {

// The menu's controller: loads the volumes when the menu comes up, shows the splash on the
// first menu of a run and then the privacy notice, starts a level when its button is pressed,
// quits on Back, and starts the run afresh (splash and all) after a long time away.
class Menu : public engine::Component {
public:
    engine::Ref<engine::GameObject> LoadObject;
    engine::Asset<engine::AudioClip> click;
    engine::Ref<engine::GameObject> Zastavka_obj;
    // May be empty: the menu then shows no privacy notice.
    engine::Ref<engine::GameObject> agreePolice;
    // The splash's alpha over the fade time left, from 1 down to just below 0.
    engine::Asset<engine::AnimationCurve> curve_transperence;

    // True until the first splash of a run (and again after a long pause).
    static engine::PerRun<bool> firstWindow;

    // When the application was last paused; the year-1 date until then.
    engine::DateTime _datetimePause;

    // A time away of this many seconds or more starts the menu afresh.
    static constexpr std::int64_t kLongPauseSeconds = 2 * 60 * 60;

    void OnStartLevel(Utils::SceneType level);
    void ClickSound();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // The local time the pause rule reads; the real clock when none is set (tests set one).
    using Clock = std::function<engine::DateTime()>;
    static void SetClock(Clock clock);

    static void Describe(engine::TypeBuilder<Menu>& t);

private:
    engine::Routine Zastavka();
    engine::Routine FadeIn();
    engine::Routine Load(int sceneBuildIndex);
    void PlayClick();
    static engine::DateTime Now();

    bool loading_ = false;
    // The world's input, looked up on the first update instead of at every one.
    engine::Input* input_ = nullptr;
};

}  // namespace game
