/*
 * Turns the command-line arguments into an Options value, or into an error text when one of them
 * cannot be accepted. ParseOptions walks the arguments once from left to right and hands numbers
 * and trace lists to small parsers that accept a text only as a whole. A repeated option replaces
 * its earlier value, except for trace channels, which add up. Rules that tie two options together
 * are checked after the walk, so the order of the options does not matter to them. Nothing is run
 * or printed here: the caller acts on the result.
 */
#include "cli/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "engine/core/Excerpt.h"

#include "engine/core/Trace.h"

namespace cli {

namespace {

// A finite number (strtod would also take "nan", "inf" and hex floats).
bool ParseDouble(const std::string& text, double& out) {
    // Without this test an empty text would pass as 0: strtod reads nothing and leaves end at the
    // start, which is also the end of an empty string.
    if (text.empty()) return false;
    // strtod follows the C locale, which the program never changes from "C".
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The end test refuses trailing characters, as in "1.5s". The finite test also catches
    // overflow: "1e999" comes back from strtod as infinity.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// The range each time option takes, so that a run always ends in a sensible time.
struct TimeLimit {
    const char* flag;
    double lowest;   // inclusive
    double highest;  // inclusive
    const char* what;
};
// ParseOptions looks a flag up here by name and uses the row it finds without a null test, so each
// flag its time branch accepts must have a row.
constexpr TimeLimit kTimeLimits[] = {
    {"--at", 0, Options::kMaxGameSeconds, "seconds of game time"},
    {"--seconds", 0, Options::kMaxGameSeconds, "seconds of game time"},
    {"--frame", Options::kMinFrameSeconds, Options::kMaxFrameSeconds, "seconds per frame"},
};

// Formats a limit for an error message. The classic locale keeps the decimal point a point, and
// the stream's default format drops trailing zeros, so 0.25 prints as "0.25" and 10.0 as "10".
std::string Number(double value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

// Reads an unsigned decimal number, for --seed and for both halves of --size. from_chars takes no
// sign or leading space, so "-1" and "+5" fail; "12a" fails because ptr stops before the end, and
// a number over 64 bits fails through ec.
bool ParseSeed(const std::string& text, std::uint64_t& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// "sound,anim" -> the channels' bits; "all" is every channel.
bool ParseTraceList(const std::string& list, std::uint8_t& out, std::string& error) {
    out = 0;
    std::size_t start = 0;
    while (true) {
        // For "sound,anim" the first pass finds the comma at 5 and takes "sound"; the next starts
        // at 6, finds no comma and takes the rest, since a length of npos means up to the end.
        const std::size_t comma = list.find(',', start);
        const std::string name = list.substr(start, comma == std::string::npos ? comma
                                                                               : comma - start);
        if (name == "all") {
            out |= engine::kAllTraceChannels;
        } else if (auto channel = engine::TraceChannelNamed(name)) {
            out |= engine::TraceBit(*channel);
        } else {
            std::string shown;
            engine::TraceText::AppendEscaped(shown, name);
            error = "--trace: unknown channel " + shown + " (sound, anim, scene, prefs, all)";
            return false;
        }
        if (comma == std::string::npos) return true;
        // After a trailing comma start equals the list's length, which substr still accepts: the
        // last name is then empty and goes through the same lookup as the others.
        start = comma + 1;
    }
}

}  // namespace

// The ranges and defaults are spelled out as plain text, so a change to a limit in the parser has
// to be repeated here by hand.
std::string UsageText() {
    return "Usage: seekfind [options]\n"
           "       seekfind validate [CONTENT_DIR]\n"
           "       seekfind types     (the component types content can use, as JSON)\n"
           "\n"
           "Plays Seek & Find: in a window when a display can be opened, otherwise headless.\n"
           "\n"
           "Options:\n"
           "  --headless           run without a window (deterministic frames)\n"
           "  --autoplay           play from start-up through all eight levels and back\n"
           "  --prop-tour          autoplay, tapping every prop of each level once too\n"
           "  --tap-points         autoplay, each tap line ending in where it lands: window\n"
           "                       pixels from the top-left corner (\"@ 305,220\"), for --size\n"
           "  --script FILE        feed timed input events from FILE (headless)\n"
           "  --screenshot OUT.png render one frame off screen to OUT.png ...\n"
           "  --at SECONDS         ... at this game time (default 0; 0 to 3600)\n"
           "  --check-layout       ... and check that frame: no control over an item or\n"
           "                       another control, none outside the 1920x1080 safe area,\n"
           "                       no text out of its box; each fault is an error\n"
           "  --seconds S          simulate S seconds of game time, then quit (headless;\n"
           "                       0 to 3600)\n"
           "  --frame SECONDS      headless frame length (default 1/60; 0.001 to 0.25)\n"
           "  --size WxH           headless screen size in pixels (default 1920x1080)\n"
           "  --scene NAME         start in this scene instead of the start-up scene\n"
           "  --seed N             seed of the random generator (default: headless 0,\n"
           "                       the window a new one each launch)\n"
           "  --language CODE      game language: en ru es it ch gr\n"
           "  --prefs PATH         preference store file (default: user data folder)\n"
           "  --content DIR        content pack folder (default: ./content)\n"
           "  --platform NAME      pretend to run on android, ios or linux\n"
           "  --trace LIST         write what happens, one line per event, into the headless\n"
           "                       transcript (a window: the standard output); LIST is\n"
           "                       comma-separated: sound (clips started, stopped, ended),\n"
           "                       anim (animator parameters set, states entered), scene\n"
           "                       (loads, objects switched on or off), prefs (keys\n"
           "                       written, and whether durably), or all\n"
           "  --trace-file PATH    write the trace to PATH instead of the transcript\n"
           "  --help, --version\n";
}

// Stops at the first bad argument, returning nullopt with the reason in error; on success error is
// left untouched.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // Moves i on to the value, so the loop's own step then passes it: for "--seed 7" i goes from
    // the flag to the 7. The next argument is taken whatever it looks like. The pointer refers
    // into args and is null, with error set, when nothing follows.
    auto value = [&](std::size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const std::string* v = nullptr;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so later arguments are still checked, and the last
            // command named wins.
            o.command = Options::Command::Help;
        } else if (a == "--version") {
            o.command = Options::Command::Version;
        } else if (a == "validate" && i == 0) {
            o.command = Options::Command::Validate;
            // The folder is optional. An argument that begins with "--" is left for the loop to
            // read as an option.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.validateDir = args[++i];
        } else if (a == "types" && i == 0) {
            o.command = Options::Command::Types;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            // This alone is enough for a headless run: headless is switched on at the end for
            // autoplay, a script or a screenshot.
            o.autoplay = true;
        } else if (a == "--prop-tour") {
            o.autoplay = o.propTour = true;
        } else if (a == "--tap-points") {
            o.autoplay = o.tapPoints = true;
        } else if (a == "--script") {
            if (!(v = value(i, a))) return std::nullopt;
            o.scriptPath = *v;
        } else if (a == "--screenshot") {
            if (!(v = value(i, a))) return std::nullopt;
            o.screenshotPath = *v;
        } else if (a == "--check-layout") {
            o.checkLayout = true;
        } else if (a == "--at" || a == "--seconds" || a == "--frame") {
            if (!(v = value(i, a))) return std::nullopt;
            const TimeLimit* limit = nullptr;
            for (const TimeLimit& l : kTimeLimits)
                if (a == l.flag) limit = &l;
            double d = 0;
            // Both limits are allowed values. "--at -1" parses as a number but is below the
            // lowest, 0, so it is refused with the range in the message.
            if (!ParseDouble(*v, d) || d < limit->lowest || d > limit->highest) {
                error = a + " needs a number of " + limit->what + " from " +
                        Number(limit->lowest) + " to " + Number(limit->highest) + ", not '" +
                        engine::Excerpt(*v) + "'";
                return std::nullopt;
            }
            if (a == "--at") o.screenshotAt = d;
            else if (a == "--seconds") o.seconds = d;
            else o.frameLength = d;
        } else if (a == "--seed") {
            if (!(v = value(i, a))) return std::nullopt;
            std::uint64_t s = 0;
            if (!ParseSeed(*v, s)) {
                error = "--seed needs a whole number, not '" + engine::Excerpt(*v) + "'";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--size") {
            if (!(v = value(i, a))) return std::nullopt;
            // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails on
            // its second half. The missing-x test must come first, as the substr calls rely on a
            // real position. The upper bound of 16384 keeps the casts to int below from
            // overflowing.
            const std::size_t x = v->find('x');
            std::uint64_t w = 0, h = 0;
            if (x == std::string::npos || !ParseSeed(v->substr(0, x), w) ||
                !ParseSeed(v->substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
                error = "--size needs WIDTHxHEIGHT in pixels (1 to 16384), not '" +
                        engine::Excerpt(*v) + "'";
                return std::nullopt;
            }
            o.screenSize = {static_cast<int>(w), static_cast<int>(h)};
        } else if (a == "--language") {
            if (!(v = value(i, a))) return std::nullopt;
            o.language = *v;
        } else if (a == "--prefs") {
            if (!(v = value(i, a))) return std::nullopt;
            o.prefsPath = *v;
        } else if (a == "--content") {
            if (!(v = value(i, a))) return std::nullopt;
            o.contentDir = *v;
        } else if (a == "--scene") {
            if (!(v = value(i, a))) return std::nullopt;
            o.scene = *v;
        } else if (a == "--platform") {
            if (!(v = value(i, a))) return std::nullopt;
            o.platform = *v;
        } else if (a == "--trace") {
            if (!(v = value(i, a))) return std::nullopt;
            std::uint8_t channels = 0;
            if (!ParseTraceList(*v, channels, error)) return std::nullopt;
            // Adds to the channels of an earlier --trace, so "--trace sound --trace anim" equals
            // "--trace sound,anim".
            o.trace |= channels;
        } else if (a == "--trace-file") {
            if (!(v = value(i, a))) return std::nullopt;
            o.traceFile = *v;
        } else {
            error = "unknown option '" + engine::Excerpt(a) + "' (see --help)";
            return std::nullopt;
        }
    }
    // Tested after the loop so that --check-layout may come before --screenshot. An empty path
    // counts as no screenshot.
    if (o.checkLayout && o.screenshotPath.empty()) {
        error = "--check-layout needs --screenshot: it checks the frame the screenshot draws";
        return std::nullopt;
    }
    if (!o.traceFile.empty() && !o.trace) {
        error = "--trace-file needs --trace to say what to trace";
        return std::nullopt;
    }
    // A trace alone does not: a window (the browser's page) can be traced too.
    if (!o.scriptPath.empty() || !o.screenshotPath.empty() || o.autoplay) o.headless = true;
    return o;
}

}  // namespace cli
