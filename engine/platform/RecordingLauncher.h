#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/UrlLauncher.h"

namespace engine {

// A launcher that opens nothing and remembers what it was asked to open, for tests and for
// the headless runner.
class RecordingLauncher : public UrlLauncher {
public:
    bool Launch(const std::string& url, std::string& error) override;

    std::vector<std::string> opened() const;
    // Every later launch fails with this error; an empty error makes them succeed again.
    // Failed launches are not recorded.
    void FailWith(std::string error);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
    std::string failure_;
};

}  // namespace engine
