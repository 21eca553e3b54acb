/*
 * Appends requested URLs in call order under the mutex that also guards the failure text; the list
 * is handed out as a copy, so later launches don't change it.
 */
#include "engine/platform/RecordingLauncher.h"

namespace engine {

bool RecordingLauncher::Launch(const std::string& url, std::string& error) {
    std::lock_guard lock(mutex_);
    if (!failure_.empty()) {
        error = failure_;
        return false;
    }
    opened_.push_back(url);
    return true;
}

std::vector<std::string> RecordingLauncher::opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

void RecordingLauncher::FailWith(std::string error) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(error);
}

}  // namespace engine
