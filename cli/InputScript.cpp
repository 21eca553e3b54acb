#include "cli/InputScript.h"

#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Screen.h"

namespace cli {

namespace {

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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& name,
                                              std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    lines.imbue(std::locale::classic());
    std::string line;
    int number = 0;
    double previous = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        std::string first;
        if (!(words >> first)) continue;  // blank or comment
        auto fail = [&](const std::string& what) {
            error = name + ":" + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        Event e;
        std::istringstream timeText(first);
        timeText.imbue(std::locale::classic());
        if (!(timeText >> e.time) || !timeText.eof() || e.time < 0)
            return fail("'" + first + "' is not a time in seconds");
        if (e.time < previous) return fail("events must be in time order");
        previous = e.time;
        std::string action;
        bool needsPosition = true;
        if (!(words >> action)) return fail("an action is missing (tap, down, move, up, back)");
        if (!ParseKind(action, e.kind, needsPosition))
            return fail("unknown action '" + action + "' (tap, down, move, up, back)");
        if (needsPosition && !(words >> e.position.x >> e.position.y))
            return fail("'" + action + "' needs a position: x y on the 1920 x 1080 canvas");
        std::string extra;
        if (words >> extra) return fail("unexpected '" + extra + "' at the end of the line");
        script.events_.push_back(e);
    }
    return script;
}

bool InputScript::FeedDue(engine::World& world) {
    engine::Input& input = engine::Input::For(world);
    while (next_ < events_.size() && events_[next_].time <= world.time().exactTime + 1e-9) {
        const Event& e = events_[next_++];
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
