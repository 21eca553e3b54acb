#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/Fwd.h"
#include "engine/platform/SystemLanguage.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

// The switches of the engine's own usage analytics and performance reporting. We collect
// nothing; they exist so that the start-up code can switch them off and tests can see it.
struct AnalyticsSwitches {
    bool analyticsEnabled = true;
    bool deviceStatsEnabled = true;
    bool initializeOnStartup = true;
    bool limitUserTracking = false;
    bool performanceReportingEnabled = true;
};

// Application services: version, platform, system language and culture, links, quit.
// On desktop the platform is a setting, so that the Android-only and iOS-only code can run.
class Application {
public:
    static const std::string& version();
    static void SetVersion(std::string version);

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    // "android", "ios", "linux", "windows", "macos"; false for an unknown name.
    static bool ParsePlatform(std::string_view name, RuntimePlatform& platform);

    // From the locale environment at first use, unless set.
    static SystemLanguage systemLanguage();
    static const Culture& currentCulture();
    static void SetLocale(const SystemLocale& locale);

    // http and https only, started without a shell; anything else is refused with a log line.
    static bool OpenURL(std::string_view url);
    static void SetUrlOpener(std::shared_ptr<UrlOpener> opener);

    // Asks the current world to end the run after this frame.
    static void Quit();

    static AnalyticsSwitches& analytics();

    // Settings back to their defaults (each test starts from a fresh application).
    static void Reset();
};

}  // namespace engine
