/*
 * Holds the application-wide settings in a single State and serves the static methods from it.
 * Locale, culture and link opener are created at first use unless they were set before. The
 * culture is derived from the locale, so changing the locale discards it.
 */
#include "engine/platform/Application.h"

#include <optional>

#include "engine/core/RunContext.h"
#include "engine/platform/Culture.h"
#include "engine/platform/SystemLocale.h"
#include "engine/platform/UrlOpener.h"
#include "engine/core/World.h"

namespace engine {

namespace {

struct State {
    std::string version = SF_VERSION;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::optional<SystemLocale> locale;
    std::optional<Culture> culture;
    std::shared_ptr<UrlOpener> opener;
    AnalyticsSwitches analytics;
};

State& TheState() {
    static PerRun<State> state;
    return state.value();
}

// The reference points into the state, so it must not be kept across SetLocale or Reset.
const SystemLocale& Locale() {
    State& s = TheState();
    if (!s.locale) s.locale = SystemLocale::FromEnvironment();
    return *s.locale;
}

}  // namespace

const std::string& Application::version() { return TheState().version; }
void Application::SetVersion(std::string version) { TheState().version = std::move(version); }

RuntimePlatform Application::platform() { return TheState().platform; }
void Application::SetPlatform(RuntimePlatform platform) { TheState().platform = platform; }

// The match is exact and case-sensitive; on failure the output argument keeps its old value.
bool Application::ParsePlatform(std::string_view name, RuntimePlatform& platform) {
    struct Entry {
        std::string_view name;
        RuntimePlatform value;
    };
    static constexpr Entry kNames[] = {{"android", RuntimePlatform::Android},
                                       {"ios", RuntimePlatform::IPhonePlayer},
                                       {"linux", RuntimePlatform::LinuxPlayer},
                                       {"windows", RuntimePlatform::WindowsPlayer},
                                       {"macos", RuntimePlatform::OSXPlayer}};
    for (const Entry& e : kNames) {
        if (e.name == name) {
            platform = e.value;
            return true;
        }
    }
    return false;
}

SystemLanguage Application::systemLanguage() { return Locale().language(); }

const Culture& Application::currentCulture() {
    State& s = TheState();
    if (!s.culture) s.culture = Culture::ForName(Locale().cultureName());
    return *s.culture;
}

void Application::SetLocale(const SystemLocale& locale) {
    State& s = TheState();
    s.locale = locale;
    // Without this, currentCulture would go on returning the culture of the previous locale.
    s.culture.reset();
}

bool Application::OpenURL(std::string_view url) {
    State& s = TheState();
    // An opener installed earlier is kept; after SetUrlOpener with null, the next call creates the
    // default one again.
    if (!s.opener) s.opener = std::make_shared<UrlOpener>();
    return s.opener->Open(url);
}

void Application::SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
    TheState().opener = std::move(opener);
}

void Application::Quit() {
    // Does nothing when there is no current world.
    if (World* w = World::CurrentOrNull()) w->RequestQuit();
}

AnalyticsSwitches& Application::analytics() { return TheState().analytics; }

// Also drops the cached locale, culture and opener, so the next use derives them afresh.
// References returned earlier to the culture are no longer valid.
void Application::Reset() { TheState() = State{}; }

}  // namespace engine
