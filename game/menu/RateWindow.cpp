#include "game/menu/RateWindow.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/RunContext.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/AccountData.h"
#include "game/app/PreferenceKeys.h"

namespace game {

namespace {

RateWindow::Clock& TheClock() {
    static engine::PerRun<RateWindow::Clock> clock;
    return clock.value();
}

// The prompt needs more completed levels than this in one run.
constexpr int kLevelsBeforePrompt = 3;

}  // namespace

engine::PerRunRef<RateWindow> RateWindow::Instance;

void RateWindow::SetClock(Clock clock) {
    TheClock() = std::move(clock);
}

engine::DateTime RateWindow::Now() {
    const Clock& clock = TheClock();
    return clock ? clock() : engine::DateTime::Now();
}

void RateWindow::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());  // the copy in a reloaded menu
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    if (window)
        window->SetActive(false);
    else
        engine::Log::Error(DebugName() + ": field 'window' is not set");
}

bool RateWindow::CompleteLevel() {
    AccountData::CompletedLevelsInSession(AccountData::CompletedLevelsInSession() + 1);
    return TryShow();
}

bool RateWindow::TryShow() {
    if (engine::PlayerPrefs::GetInt(PrefKeys::RateApp, 0) == 1) return false;
    engine::Log::Info("TryShow");

    // One reading of the clock for the whole decision, so that the day compared is the day
    // stored.
    const engine::DateTime now = Now();
    const engine::DateTime lastShown = sessionDateTimeAt(now);
    engine::Log::Info(std::to_string(now.day()) + " | " + std::to_string(lastShown.day()));

    // Only the day of the month is compared: a prompt shown on the 5th also holds back the
    // 5th of every later month.
    if (now.day() == lastShown.day()) {
        AccountData::CompletedLevelsInSession(0);
        return false;
    }
    if (AccountData::CompletedLevelsInSession() > kLevelsBeforePrompt) {
        sessionDateTime(now);
        AccountData::CompletedLevelsInSession(0);
        Show();
        return true;
    }
    return false;
}

void RateWindow::Show() {
    if (showDelay > 0 && isActiveAndEnabled()) {
        if (!pending_) StartCoroutine(ShowLater());
        return;
    }
    if (window) window->SetActive(true);
}

engine::Routine RateWindow::ShowLater() {
    pending_ = true;
    co_await engine::WaitForSeconds(showDelay);
    pending_ = false;
    if (window) window->SetActive(true);
}

void RateWindow::Close() {
    if (window) window->SetActive(false);
}

void RateWindow::Rate() {
    engine::PlayerPrefs::SetInt(PrefKeys::RateApp, 1);
    LinkSettings::Open(links ? links->RatePageForPlatform() : std::string(), "RateWindow.Rate");
    Close();
}

engine::DateTime RateWindow::sessionDateTime() const {
    return sessionDateTimeAt(Now());
}

engine::DateTime RateWindow::sessionDateTimeAt(const engine::DateTime& now) {
    // A text that no longer parses (the device's culture changed since it was written, or the
    // store was edited) counts as never shown: the prompt may come, at most once a day.
    const std::string text = engine::PlayerPrefs::GetString(PrefKeys::SessionDateTime);
    engine::DateTime stored;
    if (engine::PlayerPrefs::HasKey(PrefKeys::SessionDateTime) &&
        engine::Application::currentCulture().TryParse(text, stored)) {
        return stored;
    }
    return now.AddMinutes(-1441);
}

void RateWindow::sessionDateTime(const engine::DateTime& value) {
    engine::PlayerPrefs::SetString(PrefKeys::SessionDateTime,
                                   engine::Application::currentCulture().Format(value));
}

void RateWindow::Describe(engine::TypeBuilder<RateWindow>& t) {
    t.Name("RateWindow");
    t.Field("window", &RateWindow::window);
    t.Field("links", &RateWindow::links);
    t.Field("showDelay", &RateWindow::showDelay);
    t.Operation("Show", &RateWindow::Show);
    t.Operation("Close", &RateWindow::Close);
    t.Operation("Rate", &RateWindow::Rate);
}

}  // namespace game
