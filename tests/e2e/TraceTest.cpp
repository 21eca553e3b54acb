// What a traced headless run shows of a find, read the way a bug report's reader reads it:
// from the trace lines alone, not from the objects.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/AutoPlayer.h"
#include "cli/GameHost.h"
#include "cli/HeadlessRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Trace.h"
#include "game/menu/RateWindow.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixture = SF_SOURCE_DIR "/tests/game/level/fixtures";

struct TraceLine {
    double time = 0;
    long long frame = 0;
    std::string text;  // "sound start ..."
};

// Splits a transcript into its trace lines and the rest.
void Split(const std::string& transcript, std::vector<TraceLine>& trace, std::string& rest) {
    static const std::regex stamped(R"(^\[(\d+\.\d{3})s f(\d+)\] (.*)$)");
    std::istringstream in(transcript);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, stamped))
            trace.push_back({std::stod(m[1]), std::stoll(m[2]), m[3]});
        else
            rest += line + "\n";
    }
}

struct Played {
    cli::HeadlessRunner::Summary summary;
    std::string transcript;
    std::string traceFile;
};

// Plays the fixture level until the menu is back, tracing every channel into `trace` (or
// into the transcript when null); no channels, no trace.
Played PlayFixture(engine::TraceChannels channels, bool toFile, const std::string& prefs = {}) {
    cli::Options options;
    options.headless = true;
    options.autoplay = true;
    options.contentDir = kFixture;
    options.scene = "Level1";
    options.prefsPath = prefs;
    Played run;
    cli::GameHost host(options);
    std::ostringstream transcript, file;
    cli::HeadlessRunner runner(host, transcript);
    runner.Trace(channels, toFile ? &file : nullptr);  // before the boot: it loads a scene
    std::string error;
    EXPECT_TRUE(host.Boot(nullptr, error)) << error;
    if (!error.empty()) return run;
    cli::AutoPlayer player(host, transcript);
    run.summary = runner.Run(cli::AutoPlayer::kTimeLimitSeconds, [&] {
        player.Step();
        return host.world().activeScene().name() == "Menu";
    });
    run.transcript = transcript.str();
    run.traceFile = file.str();
    return run;
}

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RateWindow::SetClock([] { return engine::DateTime(2024, 5, 17, 10, 30, 0); });
    }
    void TearDown() override { game::RateWindow::SetClock(nullptr); }
};

double Length(const std::string& clip) {
    return engine::AudioClip::LoadFromFile(kFixture + "/" + clip)->lengthSeconds();
}

TEST_F(TraceTest, AFoundItemShowsItsSoundsPopupTriggersAndCompletionKey) {
    std::string pattern = (fs::temp_directory_path() / "trace-e2e-XXXXXX").native();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const Played run =
        PlayFixture(engine::kAllTraceChannels, true, (dir / "prefs.sqlite3").native());
    fs::remove_all(dir);
    std::vector<TraceLine> trace;
    std::string rest;
    Split(run.traceFile, trace, rest);
    ASSERT_EQ(rest, "") << "every line of the trace file is a stamped trace line";
    ASSERT_FALSE(trace.empty());
    SCOPED_TRACE(run.traceFile);

    for (const TraceLine& line : trace)
        ASSERT_NEAR(line.time, line.frame / 60.0, 0.0006) << "stamped to the frame: " << line.text;
    EXPECT_EQ(trace.front().text, "scene request Level1");
    EXPECT_EQ(trace.front().frame, 0) << "the boot's own request is in the trace";

    auto first = [&](const std::string& text, double after = -1) -> std::optional<TraceLine> {
        for (const TraceLine& line : trace)
            if (line.time > after && line.text.rfind(text, 0) == 0) return line;
        return std::nullopt;
    };
    const std::string cow = "sound start Canvas/Level/Cow ";
    const auto shutter = first(cow + "clip=audio/shutter.wav group=Mixer/English vol=1 once");
    ASSERT_TRUE(shutter) << "the shutter of the first find (the cow)";
    const auto name = first(cow + "clip=audio/cow_name.wav ");
    const auto moo = first(cow + "clip=audio/cow_moo.wav ");
    ASSERT_TRUE(name && moo);
    // The name after the shutter, the second clip as the popup closes, 0.2 s after the name.
    const double frame = 1.0 / 60.0;
    const double nameAt = shutter->time + Length("audio/shutter.wav");
    const double closeAt = nameAt + Length("audio/cow_name.wav") + 0.2;
    EXPECT_NEAR(name->time, nameAt, frame);
    EXPECT_NEAR(moo->time, closeAt, frame);

    // The popup of the find: shown with the shutter, told to close when the second clip starts.
    const auto popup = first("scene activate Canvas/Level/Popup");
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->frame, shutter->frame);
    const auto shown = first("anim enter Canvas/Level/Popup Shown");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->frame, shutter->frame);
    const auto close = first("anim trigger Canvas/Level/Popup Start");
    ASSERT_TRUE(close);
    EXPECT_NEAR(close->time, closeAt, 2 * frame);
    EXPECT_TRUE(first("anim enter Canvas/Level/Popup Close", close->time - frame / 2));
    // The picture lands in the panel and its icon turns coloured.
    const auto landed = first("anim trigger Canvas/Level/Panel/Cow Start", close->time);
    ASSERT_TRUE(landed);
    EXPECT_TRUE(first("anim enter Canvas/Level/Panel/Cow Found", landed->time - frame / 2));

    // The level's completion, made durable, once; then the menu it goes back to.
    const auto done = first("prefs int CompleteLevel1=1 ");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->text, "prefs int CompleteLevel1=1 durable");
    EXPECT_TRUE(first("prefs int CompleteLevel1=1 unchanged", done->time - frame / 2));
    const auto menu = first("scene request Menu", done->time);
    ASSERT_TRUE(menu);
    const auto loaded = first("scene loaded Menu complete", menu->time - frame / 2);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->frame, menu->frame + 1) << "a load happens at the start of the next frame";
}

// The trace only adds lines: the same play-through, untraced and traced into the transcript,
// ends in the same state with the same log lines in the same order.
TEST_F(TraceTest, TracingChangesNothingButTheLinesItAdds) {
    const Played plain = PlayFixture(0, false);
    const Played traced = PlayFixture(engine::kAllTraceChannels, false);
    std::vector<TraceLine> none, lines;
    std::string plainRest, tracedRest;
    Split(plain.transcript, none, plainRest);
    Split(traced.transcript, lines, tracedRest);
    EXPECT_TRUE(none.empty());
    EXPECT_GT(lines.size(), 100u);
    EXPECT_EQ(tracedRest, plainRest);
    EXPECT_EQ(traced.summary.stateHash, plain.summary.stateHash);
    EXPECT_EQ(traced.summary.frames, plain.summary.frames);
    EXPECT_NE(traced.transcript.find("] tap Cow in Level1\n[0.050s f3] scene activate"),
              std::string::npos)
        << "trace lines sit among the log lines of their frame";
}

}  // namespace
