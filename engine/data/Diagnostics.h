#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a content problem is: the file (relative to the content folder), the object path
// inside it ("Canvas/Panel") and the field ("Level.items[2].sprite"). Parts may be empty.
struct ContentLocation {
    std::string file;
    std::string object;
    std::string field;
};

// Collects the problems found while reading content. The runtime loader logs each one as an
// error as it is found; validation collects them and prints them together. Both use the
// same words, from Format.
class Diagnostics {
public:
    enum class Mode { Log, Collect };
    explicit Diagnostics(Mode mode = Mode::Log) : mode_(mode) {}

    void Report(const ContentLocation& where, std::string_view message);
    // A problem with no location inside a file (a foreign log line, a missing folder).
    void ReportText(std::string text);

    const std::vector<std::string>& problems() const { return problems_; }
    std::size_t count() const { return problems_.size(); }

    // "scenes/Menu.json: Canvas/Panel: Level.speed: expected a number, got a string"
    static std::string Format(const ContentLocation& where, std::string_view message);

private:
    Mode mode_;
    std::vector<std::string> problems_;
};

}  // namespace engine
