#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cli {

// The command line of `seekfind`.
struct Options {
    // Limits of the time options, so that every headless run ends: an hour of game time (the
    // whole play-through takes under four minutes), frames from a millisecond to a quarter
    // of a second.
    static constexpr double kMaxGameSeconds = 3600;
    static constexpr double kMinFrameSeconds = 0.001;
    static constexpr double kMaxFrameSeconds = 0.25;

    enum class Command { Play, Validate, Types, Help, Version };
    Command command = Command::Play;

    bool headless = false;
    bool autoplay = false;
    bool propTour = false;  // autoplay, tapping every prop of each level once as well
    bool tapPoints = false;  // autoplay, each tap line saying where it landed in window pixels
    std::string scriptPath;      // --script FILE: timed input events
    std::string screenshotPath;  // --screenshot OUT.png
    double screenshotAt = 0;     // --at SECONDS
    bool checkLayout = false;    // --check-layout: check the screenshot's layout
    std::optional<std::uint64_t> seed;
    std::string language;        // --language CODE: en ru es it ch gr
    std::string prefsPath;       // --prefs PATH
    std::string contentDir;      // --content DIR
    std::optional<double> seconds;  // --seconds S
    std::string scene;           // --scene NAME
    std::string platform;        // --platform android|ios|linux
    double frameLength = 1.0 / 60.0;  // --frame SECONDS (headless)
    std::optional<std::pair<int, int>> screenSize;  // --size WxH (headless)
    std::string validateDir;     // validate [DIR]
    std::uint8_t trace = 0;      // --trace LIST: bits of engine::TraceChannel
    std::string traceFile;       // --trace-file PATH: the trace there, not in the transcript
};

// Parses argv; on a bad command line returns nothing and sets `error` to a one-line reason.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

std::string UsageText();

}  // namespace cli
