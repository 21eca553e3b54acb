#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace cli {

// Timed input for reproducible bug reports. One event a line, at a game time in seconds,
// with positions on the 1920 x 1080 canvas (origin bottom-left, y up):
//
//     # comment
//     0.5 tap 960 540
//     1.0 down 100 200
//     1.2 move 150 200
//     1.4 up 150 200
//     3.0 back
class InputScript {
public:
    struct Event {
        double time = 0;
        enum class Kind { Tap, Down, Move, Up, Back } kind = Kind::Tap;
        engine::Vec2 position;
    };

    // A script is a regular file of at most this size.
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

    // Nothing, with `error` naming the file, the line and the problem, when it cannot be read.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    static std::optional<InputScript> Parse(const std::string& text, const std::string& name,
                                            std::string& error);

    const std::vector<Event>& events() const { return events_; }

    // Feeds the events that are due by the world's game time to its input; call it between
    // frames. Returns false once every event has been fed.
    bool FeedDue(engine::World& world);

private:
    std::vector<Event> events_;
    std::size_t next_ = 0;
};

}  // namespace cli
