#include <gtest/gtest.h>

#include "cli/Options.h"
#include "engine/core/Trace.h"

using cli::Options;
using cli::ParseOptions;

namespace {

std::optional<Options> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = ParseOptions(args, e);
    if (error) *error = e;
    return o;
}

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

TEST(OptionsTest, AutoplayScriptAndScreenshotImplyHeadless) {
    EXPECT_TRUE(Parse({"--autoplay"})->headless);
    auto tour = Parse({"--prop-tour"});
    EXPECT_TRUE(tour->headless && tour->autoplay && tour->propTour);
    EXPECT_FALSE(Parse({"--autoplay"})->propTour);
    EXPECT_TRUE(Parse({"--script", "s.txt"})->headless);
    auto shot = Parse({"--screenshot", "out.png", "--at", "3"});
    EXPECT_TRUE(shot->headless);
    EXPECT_DOUBLE_EQ(shot->screenshotAt, 3);
    EXPECT_FALSE(Parse({})->headless);
}

TEST(OptionsTest, CommandsAndValidate) {
    EXPECT_EQ(Parse({"--help"})->command, Options::Command::Help);
    EXPECT_EQ(Parse({"--version"})->command, Options::Command::Version);
    auto v = Parse({"validate", "some/dir"});
    EXPECT_EQ(v->command, Options::Command::Validate);
    EXPECT_EQ(v->validateDir, "some/dir");
    EXPECT_EQ(Parse({"validate"})->validateDir, "");
}

TEST(OptionsTest, BadCommandLinesNameWhatIsWrong) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "abc"}, "--seconds needs a non-negative number of seconds, not 'abc'"},
        {{"--seconds", "-1"}, "--seconds needs a non-negative number of seconds, not '-1'"},
        {{"--frame", "0"}, "--frame needs a non-negative number of seconds, not '0'"},
        {{"--seed", "x1"}, "--seed needs a whole number, not 'x1'"},
        {{"--size", "1440"}, "--size needs WIDTHxHEIGHT in pixels (1 to 16384), not '1440'"},
        {{"--size", "0x10"}, "--size needs WIDTHxHEIGHT in pixels (1 to 16384), not '0x10'"},
        {{"--size", "20x"}, "--size needs WIDTHxHEIGHT in pixels (1 to 16384), not '20x'"},
        {{"--bogus"}, "unknown option '--bogus' (see --help)"},
        {{"--headless", "validate"}, "unknown option 'validate' (see --help)"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(Parse(args, &error));
        EXPECT_EQ(error, message);
    }
}

TEST(OptionsTest, TraceChannelsAndFile) {
    using engine::TraceBit;
    using engine::TraceChannel;
    auto o = Parse({"--trace", "sound,prefs", "--trace", "anim", "--trace-file", "t.txt"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->trace, TraceBit(TraceChannel::Sound) | TraceBit(TraceChannel::Prefs) |
                            TraceBit(TraceChannel::Anim));
    EXPECT_EQ(o->traceFile, "t.txt");
    EXPECT_TRUE(o->headless) << "the trace is the headless runner's";
    EXPECT_EQ(Parse({"--trace", "all"})->trace, engine::kAllTraceChannels);
    EXPECT_EQ(Parse({})->trace, 0);

    const std::string channels = " (sound, anim, scene, prefs, all)";
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--trace"}, "--trace needs a value"},
        {{"--trace", "sound,audio"}, "--trace: unknown channel audio" + channels},
        {{"--trace", "sound,,anim"}, "--trace: unknown channel \"\"" + channels},
        {{"--trace", "a b\n"}, "--trace: unknown channel \"a b\\n\"" + channels},
        {{"--trace-file", "t.txt"}, "--trace-file needs --trace to say what to trace"},
    };
    for (const auto& [args, message] : bad) {
        std::string error;
        EXPECT_FALSE(Parse(args, &error));
        EXPECT_EQ(error, message);
    }
}

}  // namespace
