// The browser's launcher: the URL opens in a new tab, with no access back to the game's page.
#include "engine/platform/SystemUrlLauncher.h"

#include <emscripten.h>

#include <utility>

namespace engine {

namespace {

// clang-format off
EM_JS(int, sf_open_tab, (const char* url), {
    if (typeof window === "undefined") return 0;
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
});
// clang-format on

}  // namespace

SystemUrlLauncher::SystemUrlLauncher() = default;

SystemUrlLauncher::SystemUrlLauncher(std::vector<std::string> command)
    : command_(std::move(command)) {}

bool SystemUrlLauncher::Launch(const std::string& url, std::string& error) {
    if (sf_open_tab(url.c_str()) == 0) {
        error = "no browser window to open " + url + " in";
        return false;
    }
    return true;
}

int SystemUrlLauncher::Unreaped() { return 0; }

}  // namespace engine
