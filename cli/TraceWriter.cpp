/*
 * Turns trace events into stamped lines on a stream that others may share. The mutex covers the
 * stream, the last stamp and the line count, because events can come from several threads.
 */
#include "cli/TraceWriter.h"

#include <cstdio>
#include <ostream>

#include "cli/GameHost.h"
#include "engine/data/ContentPack.h"

namespace cli {

// The constructing thread is remembered as the main one, so this must run on the thread that
// advances the world.
TraceWriter::TraceWriter(GameHost& host, std::ostream& out, std::mutex& mutex,
                         engine::TraceChannels channels)
    : host_(host),
      out_(out),
      mutex_(mutex),
      mainThread_(std::this_thread::get_id()),
      scope_(channels, *this) {}

TraceWriter::~TraceWriter() {
    std::lock_guard lock(mutex_);
    out_.flush();
}

void TraceWriter::Event(engine::TraceChannel channel, std::string_view text) {
    std::lock_guard lock(mutex_);
    if (std::this_thread::get_id() == mainThread_) {
        // Before there is a world the stamp keeps its start value, printed as "[0.000s f0]".
        if (const engine::World* world = host_.worldIfBooted()) {
            time_ = world->time().exactTime;
            frame_ = world->time().frameCount;
        }
    }
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "[%.3fs f%lld] ", time_, static_cast<long long>(frame_));
    out_ << stamp << engine::TraceChannelName(channel) << ' ' << text << '\n';
    ++lines_;
}

std::string TraceWriter::AssetPath(const void* asset) {
    engine::ContentPack* pack = host_.contentIfBooted();
    // Empty until the content has been booted.
    return pack ? pack->assets().PathOf(asset) : std::string();
}

std::int64_t TraceWriter::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

}  // namespace cli
