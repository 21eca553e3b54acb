#pragma once

#include <string>
#include <vector>

#include "engine/platform/UrlLauncher.h"

namespace engine {

// Opens URLs with the desktop's own opener: `open` on macOS, `xdg-open` elsewhere. The opener
// is started directly with an argument vector (no shell ever sees the URL), stdin from
// /dev/null, and is not waited for: a background thread reaps it so that no zombie is left.
class SystemUrlLauncher : public UrlLauncher {
public:
    SystemUrlLauncher();
    // A command of its own (looked up in PATH unless it has a slash); the URL is appended as
    // its last argument.
    explicit SystemUrlLauncher(std::vector<std::string> command);

    bool Launch(const std::string& url, std::string& error) override;

    // Openers started by any launcher that have not exited and been reaped yet.
    static int Unreaped();

private:
    std::vector<std::string> command_;
};

}  // namespace engine
