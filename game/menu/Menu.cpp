/*
 * Runs the main menu from splash to level start. Awake restores the volumes, hides the privacy
 * panel and starts Zastavka, which on the first menu of a run shows the splash, hands over to
 * FadeIn and so ends with the panel shown. The per-run firstWindow flag decides whether that
 * sequence plays, and OnApplicationPause sets it again before reloading the menu. Level buttons go
 * through OnStartLevel, which lets one load through.
 */
#include "game/menu/Menu.h"

#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/ads/AdvertisingManager.h"
#include "game/app/AccountData.h"
#include "game/app/PreferenceKeys.h"
#include "game/menu/PrivacyPolicyPanel.h"

namespace game {

engine::PerRun<bool> Menu::firstWindow{true};

namespace {

Menu::Clock& TheClock() {
    static engine::PerRun<Menu::Clock> clock;
    return clock;
}

}  // namespace

void Menu::SetClock(Clock clock) { TheClock() = std::move(clock); }

engine::DateTime Menu::Now() {
    const Clock& clock = TheClock();
    return clock ? clock() : engine::DateTime::Now();
}

void Menu::Awake() {
    // The present volume serves as the default, so a player with nothing stored keeps it.
    AccountData::VolumeSounds(
        engine::PlayerPrefs::GetFloat(PrefKeys::VolumeSounds, AccountData::VolumeSounds()));
    AccountData::VolumeMusic(
        engine::PlayerPrefs::GetFloat(PrefKeys::VolumeMusic, AccountData::VolumeMusic()));

    if (engine::GameObject* panel = agreePolice.get()) {
        if (auto* policy = panel->GetComponent<PrivacyPolicyPanel>()) {
            engine::Ref<Menu> self(this);
            policy->SetActionClick([self] {
                if (Menu* menu = self.get()) menu->PlayClick();
            });
        } else {
            engine::Log::Error(DebugName() + ": agreePolice has no PrivacyPolicyPanel");
        }
        // Hidden until FadeIn ends; on later menus of the run nothing here shows it again.
        panel->SetActive(false);
    }
    AdvertisingManager::HideStatic(PlacementType::Banner);
    StartCoroutine(Zastavka());
}

void Menu::Update() {
    if (!input_) input_ = &engine::Input::For(gameObject()->world());
    if (input_->keyDownThisFrame(engine::KeyCode::Escape)) engine::Application::Quit();
}

engine::Routine Menu::Zastavka() {
    // Later menus of the run stop here, with no splash, no privacy panel and no reset of the
    // session's level count.
    if (!firstWindow) co_return;
    AccountData::CompletedLevelsInSession(0);
    // Cleared before the wait, so a menu loaded while the splash is up does not play it again.
    firstWindow = false;
    Zastavka_obj->SetActive(true);
    co_await engine::WaitForSeconds(3);
    StartCoroutine(FadeIn());
}

engine::Routine Menu::FadeIn() {
    // Time left in a fade of about one second. With frames of 0.3 s the curve is read at 0.7, 0.4,
    // 0.1 and -0.2, so it needs a sensible value slightly below 0.
    float t = 1.0f;
    do {
        t -= engine::Time::deltaTime();
        const engine::Color color{1, 1, 1, curve_transperence->Evaluate(t)};
        if (auto* image = Zastavka_obj->GetComponent<engine::Image>()) image->color = color;
        // The children take the same white and alpha, so any tint of their own is replaced during
        // the fade.
        for (auto* image : Zastavka_obj->GetComponentsInChildren<engine::Image>())
            image->color = color;
        co_await engine::WaitForNextFrame();
    } while (t > 0);
    Zastavka_obj->SetActive(false);
    if (engine::GameObject* panel = agreePolice.get()) panel->SetActive(true);
}

void Menu::OnStartLevel(Utils::SceneType level) {
    // The click sounds for every tap, even one that the loading_ check then turns away.
    PlayClick();
    const int index = Utils::BuildIndex(level);
    engine::Log::Info(std::to_string(index));
    // One load at a time: a second tap while the first level loads would load twice.
    if (loading_) return;
    loading_ = true;
    StartCoroutine(Load(index));
}

engine::Routine Menu::Load(int sceneBuildIndex) {
    LoadObject->SetActive(true);
    AdvertisingManager::HideStatic(PlacementType::Banner);
    // Puts the load after the end of this frame, so LoadObject is already active and the banner
    // hidden when it begins.
    co_await engine::WaitForEndOfFrame();
    engine::World::Current().LoadScene(sceneBuildIndex);
}

void Menu::ClickSound() { PlayClick(); }

void Menu::PlayClick() {
    auto* source = gameObject()->GetComponent<engine::AudioSource>();
    // Adds a source on the first click if the object has none; later clicks find that one.
    if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
    source->PlayOneShot(click);
}

void Menu::OnApplicationPause(bool paused) {
    if (paused) {
        _datetimePause = Now();
        return;
    }
    if (_datetimePause.year() < 1000) return;  // no pause recorded by this menu
    // The whole time away counts: a day and a half away starts afresh too. A clock set back
    // (a negative time away) leaves the menu as it is.
    const std::int64_t away = Now().SecondsSince(_datetimePause);
    // The limit is 7200 s: paused at 10:00:00, a return at 11:59:59 keeps the menu and one at
    // 12:00:00 reloads it.
    if (away < kLongPauseSeconds) return;
    // Must be set before the load, because the new menu's Zastavka reads it to decide on the
    // splash.
    firstWindow = true;
    engine::World::Current().LoadScene(Utils::BuildIndex(Utils::SceneType::MainMenu));
}

void Menu::Describe(engine::TypeBuilder<Menu>& t) {
    t.Name("Menu");
    t.Field("LoadObject", &Menu::LoadObject);
    t.Field("click", &Menu::click);
    t.Field("Zastavka_obj", &Menu::Zastavka_obj);
    t.Field("agreePolice", &Menu::agreePolice);
    t.Field("curve_transperence", &Menu::curve_transperence);
    t.Operation("ClickSound", &Menu::ClickSound);
}

}  // namespace game
