#pragma once

#include <string>

namespace engine {

// Hands a URL to whatever shows it. UrlOpener checks every URL before a launcher sees it, so
// launchers only start things; tests plug in a RecordingLauncher.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // Starts opening `url` without waiting for it. Returns false and sets `error` when nothing
    // could be started.
    virtual bool Launch(const std::string& url, std::string& error) = 0;
};

}  // namespace engine
