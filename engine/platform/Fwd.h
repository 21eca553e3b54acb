#pragma once

// Names of engine/platform's types, for headers that only pass them by pointer or reference.

namespace engine {

class Application;
class Culture;
class DateTime;
class Input;
class PlayerPrefs;
class PreferenceStore;
class SystemLocale;
class UrlLauncher;
class UrlOpener;
struct AnalyticsSwitches;

}  // namespace engine
