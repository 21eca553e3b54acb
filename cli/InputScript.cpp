/*
 * Reads a text script of timed pointer and key events and plays it into the world's input. Load
 * checks and reads the file and hands its text to Parse, which builds the whole event list or
 * stops at the first bad line with an error. FeedDue then walks that list by game time with a
 * cursor that only moves forward, so a script plays once. It relies on the time order that Parse
 * enforces.
 */
#include "cli/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/core/Excerpt.h"

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Screen.h"

namespace cli {

namespace {

// An unknown word returns false and leaves the kind as it was. Only "back" does without a
// position.
bool ParseKind(const std::string& word, InputScript::Event::Kind& kind, bool& needsPosition) {
    using Kind = InputScript::Event::Kind;
    needsPosition = true;
    if (word == "tap") kind = Kind::Tap;
    else if (word == "down") kind = Kind::Down;
    else if (word == "move") kind = Kind::Move;
    else if (word == "up") kind = Kind::Up;
    else if (word == "back") {
        kind = Kind::Back;
        needsPosition = false;
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    const std::string name = engine::Excerpt(path, 200);
    // Not blocking: a FIFO would otherwise hold the run until something writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = name + ": cannot be opened (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    // Closes the descriptor on every way out below, the early error returns included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the one that is read.
    // Directories, FIFOs and devices stop here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = name + ": not a regular file";
        return std::nullopt;
    }
    // A file of exactly 16777216 bytes still passes; the shift by 20 turns the limit into the 16
    // of the message.
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxBytes) {
        error = name + ": " + std::to_string(info.st_size) + " bytes, more than the " +
                std::to_string(kMaxBytes >> 20) + " MB a script may have";
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    // A read may return fewer bytes than asked, so it repeats until the size found above is
    // filled. An interrupted call is retried; an end of file before that size, as when the file
    // shrinks meanwhile, counts as a failure. An empty file skips the loop and gives a script
    // without events.
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = name + ": read failed";
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
    }
    return Parse(text, path, error);
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& name,
                                              std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    // The classic locale keeps the point as decimal sign whatever the global locale is, so "0.5"
    // reads the same everywhere.
    lines.imbue(std::locale::classic());
    std::string line;
    int number = 0;
    double previous = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so messages give the line's real
        // place in the file.
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        std::string first;
        if (!(words >> first)) continue;  // blank or comment
        auto fail = [&](const std::string& what) {
            error = engine::Excerpt(name, 200) + ":" + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        // What the file said, as the message quotes it: short and printable.
        auto quoted = [](const std::string& token) { return "'" + engine::Excerpt(token) + "'"; };
        Event e;
        // The time gets a stream of its own so that the whole word must be a number: "1.5s" would
        // read as 1.5, but the rest keeps eof from being reached and the line is refused.
        std::istringstream timeText(first);
        timeText.imbue(std::locale::classic());
        if (!(timeText >> e.time) || !timeText.eof() || !std::isfinite(e.time) || e.time < 0)
            return fail(quoted(first) + " is not a time in seconds");
        // Equal times are allowed and keep their order in the file; FeedDue stops at the first
        // event not yet due, so an earlier one behind it would come late.
        if (e.time < previous) return fail("events must be in time order");
        previous = e.time;
        std::string action;
        bool needsPosition = true;
        if (!(words >> action)) return fail("an action is missing (tap, down, move, up, back)");
        if (!ParseKind(action, e.kind, needsPosition))
            return fail("unknown action " + quoted(action) + " (tap, down, move, up, back)");
        if (needsPosition && (!(words >> e.position.x >> e.position.y) ||
                              !std::isfinite(e.position.x) || !std::isfinite(e.position.y)))
            return fail(quoted(action) + " needs a position: x y on the 1920 x 1080 canvas");
        // Also catches a position given to "back": "3.0 back 1 2" fails on '1'.
        std::string extra;
        if (words >> extra) return fail("unexpected " + quoted(extra) + " at the end of the line");
        script.events_.push_back(e);
    }
    return script;
}

bool InputScript::FeedDue(engine::World& world) {
    engine::Input& input = engine::Input::For(world);
    // The margin makes up for rounding in summed frame times: an event at 1.0 is still fed when
    // ten frames of 0.1 have reached only 0.9999999999999999. All events due go in one call, in
    // script order.
    while (next_ < events_.size() && events_[next_].time <= world.time().exactTime + 1e-9) {
        const Event& e = events_[next_++];
        // Converted when the event is fed, not when it is parsed, since Parse has no world or
        // screen to work with. For Back the result is unused.
        engine::Vec2 pixel = engine::Screen::CanvasToScreen(e.position);
        switch (e.kind) {
            case Event::Kind::Tap:
                input.FeedPointerDown(pixel);
                input.FeedPointerUp(pixel);  // takes effect the frame after the press
                break;
            case Event::Kind::Down: input.FeedPointerDown(pixel); break;
            case Event::Kind::Move: input.FeedPointerMove(pixel); break;
            case Event::Kind::Up: input.FeedPointerUp(pixel); break;
            case Event::Kind::Back:
                input.FeedKeyDown(engine::KeyCode::Escape);
                input.FeedKeyUp(engine::KeyCode::Escape);
                break;
        }
    }
    return next_ < events_.size();
}

}  // namespace cli
