/*
 * Runs command lines through the option parser and checks the resulting fields or the exact error
 * text. A good line yields an Options value; a bad one yields nothing and a message naming the
 * option and the rejected value. Besides single values, the tests pin rules between options: some
 * switch others on, and some are refused without a partner.
 */
#include <gtest/gtest.h>

#include "cli/Options.h"
#include "engine/core/Trace.h"

using cli::Options;
using cli::ParseOptions;

namespace {

// Lets tests that expect success leave out the error. When a pointer is given, it is overwritten
// on success as well, so no earlier message lingers.
std::optional<Options> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = ParseOptions(args, e);
    if (error) *error = e;
    return o;
}

// Sets many options in one line, to show that each value lands in its own field and none swallows
// its neighbour. No command word is given, so the command stays Play.
TEST(OptionsTest, FlagsAndValues) {
    auto o = Parse({"--headless", "--seconds", "12.5", "--seed", "7", "--language", "ch", "--prefs",
                    "/tmp/p.db", "--content", "c", "--scene", "Level3", "--frame", "0.02",
                    "--platform", "ios", "--size", "1440x1080"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_DOUBLE_EQ(*o->seconds, 12.5);
    EXPECT_EQ(*o->seed, 7u);
    EXPECT_EQ(o->language, "ch");
    EXPECT_EQ(o->prefsPath, "/tmp/p.db");
    EXPECT_EQ(o->contentDir, "c");
    EXPECT_EQ(o->scene, "Level3");
    EXPECT_DOUBLE_EQ(o->frameLength, 0.02);
    EXPECT_EQ(o->platform, "ios");
    EXPECT_EQ(o->screenSize, (std::pair{1440, 1080}));
    EXPECT_EQ(o->command, Options::Command::Play);
}

// These modes need no window, so they turn headless on by themselves. The prop tour and the tap
// points also turn on autoplay, but autoplay does not turn on the tour.
TEST(OptionsTest, AutoplayScriptAndScreenshotImplyHeadless) {
    EXPECT_TRUE(Parse({"--autoplay"})->headless);
    auto tour = Parse({"--prop-tour"});
    EXPECT_TRUE(tour->headless && tour->autoplay && tour->propTour);
    EXPECT_FALSE(Parse({"--autoplay"})->propTour);
    auto points = Parse({"--tap-points"});
    EXPECT_TRUE(points->headless && points->autoplay && points->tapPoints);
    EXPECT_TRUE(Parse({"--script", "s.txt"})->headless);
    auto shot = Parse({"--screenshot", "out.png", "--at", "3"});
    EXPECT_TRUE(shot->headless);
    EXPECT_DOUBLE_EQ(shot->screenshotAt, 3);
    // The control case: without such an option the run is not headless.
    EXPECT_FALSE(Parse({})->headless);
}

// The word validate is a command only in first place; after another option it is refused as
// unknown, as the bad command lines below show. Its folder may be left out.
TEST(OptionsTest, CommandsAndValidate) {
    EXPECT_EQ(Parse({"--help"})->command, Options::Command::Help);
    EXPECT_EQ(Parse({"--version"})->command, Options::Command::Version);
    auto v = Parse({"validate", "some/dir"});
    EXPECT_EQ(v->command, Options::Command::Validate);
    EXPECT_EQ(v->validateDir, "some/dir");
    EXPECT_EQ(Parse({"validate"})->validateDir, "");
}

TEST(OptionsTest, BadCommandLinesNameWhatIsWrong) {
    // Shared by --seconds and --at, which have the same range, so the option's name is put in
    // front in each case.
    const std::string gameTime = " needs a number of seconds of game time from 0 to 3600, not ";
    const std::string frame = "--frame needs a number of seconds per frame from 0.001 to 0.25, not ";
    // Text such as 1e308, inf and nan can be read as a floating-point number, so parsing alone
    // does not refuse it. The range check must also catch nan, for which both "less than 0" and
    // "more than 3600" are false. Likewise 1e-300 is above zero, yet one second of game time would
    // take 1e300 frames of that length. The long unknown option is cut after 48 source bytes: 6 of
    // prefix and 42 of the x's.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "abc"}, "--seconds" + gameTime + "'abc'"},
        {{"--seconds", "-1"}, "--seconds" + gameTime + "'-1'"},
        // Each of these ran for ever, or was taken as a number.
        {{"--seconds", "1e308"}, "--seconds" + gameTime + "'1e308'"},
        {{"--seconds", "inf"}, "--seconds" + gameTime + "'inf'"},
        {{"--seconds", "nan"}, "--seconds" + gameTime + "'nan'"},
        {{"--at", "1e308"}, "--at" + gameTime + "'1e308'"},
        {{"--at", "NAN"}, "--at" + gameTime + "'NAN'"},
        {{"--frame", "0"}, frame + "'0'"},
        {{"--frame", "1e-300"}, frame + "'1e-300'"},
        {{"--frame", "nan"}, frame + "'nan'"},
        {{"--frame", "1"}, frame + "'1'"},
        {{"--seed", "x1"}, "--seed needs a whole number, not 'x1'"},
        {{"--size", "1440"}, "--size needs WIDTHxHEIGHT in pixels (1 to 16384), not '1440'"},
        {{"--size", "0x10"}, "--size needs WIDTHxHEIGHT in pixels (1 to 16384), not '0x10'"},
        {{"--size", "20x"}, "--size needs WIDTHxHEIGHT in pixels (1 to 16384), not '20x'"},
        {{"--bogus"}, "unknown option '--bogus' (see --help)"},
        {{"--\x1b[2J" + std::string(1000, 'x')},
         "unknown option '--\\x1b[2J" + std::string(42, 'x') + "...' (see --help)"},
        {{"--headless", "validate"}, "unknown option 'validate' (see --help)"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(Parse(args, &error));
        EXPECT_EQ(error, message);
    }
    // The limits are in the help, and the edges are allowed.
    EXPECT_NE(cli::UsageText().find("0 to 3600"), std::string::npos);
    EXPECT_NE(cli::UsageText().find("0.001 to 0.25"), std::string::npos);
    // Both ends of the game time range and the upper end of the frame range are inclusive. All
    // these values are exact in binary, so plain equality is enough.
    auto edges = Parse({"--seconds", "3600", "--at", "0", "--frame", "0.25"});
    ASSERT_TRUE(edges);
    EXPECT_EQ(*edges->seconds, 3600);
    EXPECT_EQ(edges->frameLength, 0.25);
}

TEST(OptionsTest, TraceChannelsAndFile) {
    using engine::TraceBit;
    using engine::TraceChannel;
    // Channels add up, both within a comma-separated list and over repeated --trace options; a
    // later one does not replace an earlier one.
    auto o = Parse({"--trace", "sound,prefs", "--trace", "anim", "--trace-file", "t.txt"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->trace, TraceBit(TraceChannel::Sound) | TraceBit(TraceChannel::Prefs) |
                            TraceBit(TraceChannel::Anim));
    EXPECT_EQ(o->traceFile, "t.txt");
    EXPECT_FALSE(o->headless) << "a window can be traced too";
    EXPECT_EQ(Parse({"--trace", "all"})->trace, engine::kAllTraceChannels);
    EXPECT_EQ(Parse({})->trace, 0);

    const std::string channels = " (sound, anim, scene, prefs, all)";
    // One unknown channel refuses the whole list, even when the others are valid. A plain name is
    // shown bare, while an empty one or one with a space or control character is quoted and
    // escaped, so that it can be seen in the message. The last two cases are options that mean
    // nothing without the one they depend on.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--trace"}, "--trace needs a value"},
        {{"--trace", "sound,audio"}, "--trace: unknown channel audio" + channels},
        {{"--trace", "sound,,anim"}, "--trace: unknown channel \"\"" + channels},
        {{"--trace", "a b\n"}, "--trace: unknown channel \"a b\\n\"" + channels},
        {{"--trace-file", "t.txt"}, "--trace-file needs --trace to say what to trace"},
        {{"--check-layout"},
         "--check-layout needs --screenshot: it checks the frame the screenshot draws"},
    };
    for (const auto& [args, message] : bad) {
        std::string error;
        EXPECT_FALSE(Parse(args, &error));
        EXPECT_EQ(error, message);
    }
}

}  // namespace
