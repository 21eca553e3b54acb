#pragma once

#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Trace.h"

namespace cli {

class GameHost;

// Writes the events of the traced channels while it lives, one line each, stamped with the
// game time and the frame: "[1.850s f111] sound start Level1/Cow clip=... once". `mutex`
// guards `out`, which the transcript's log lines may share.
class TraceWriter final : public engine::TraceSink {
public:
    TraceWriter(GameHost& host, std::ostream& out, std::mutex& mutex,
                engine::TraceChannels channels);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    void Event(engine::TraceChannel channel, std::string_view text) override;
    std::string AssetPath(const void* asset) override;

    std::int64_t lines() const;

private:
    GameHost& host_;
    std::ostream& out_;
    std::mutex& mutex_;
    const std::thread::id mainThread_;
    // The main thread's last stamp, for events from other threads (which must not read the
    // world's clock).
    double time_ = 0;
    std::int64_t frame_ = 0;
    std::int64_t lines_ = 0;
    engine::TraceScope scope_;  // last: routed once the rest is ready, unrouted first
};

}  // namespace cli
