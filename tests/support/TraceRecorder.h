#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Trace.h"

namespace testing_support {

// Collects trace events as "channel text" lines while it lives.
class TraceRecorder final : public engine::TraceSink {
public:
    explicit TraceRecorder(engine::TraceChannels channels = engine::kAllTraceChannels)
        : scope_(channels, *this) {}

    void Event(engine::TraceChannel channel, std::string_view text) override {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::string(engine::TraceChannelName(channel)) + " " +
                         std::string(text));
    }
    std::string AssetPath(const void* asset) override {
        auto it = paths.find(asset);
        return it == paths.end() ? std::string() : it->second;
    }

    // The lines so far, which are then forgotten.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

    std::map<const void*, std::string> paths;  // what AssetPath answers

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
    engine::TraceScope scope_;
};

}  // namespace testing_support
