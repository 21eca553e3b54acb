/*
 * Boots real headless games on the shipped content and checks what a run promises: equal options
 * give equal results, ads follow game time, bad options are refused with a message, and logging
 * covers start-up to shutdown. Each test goes through the same order: a host is built from
 * options, booted, then driven by a runner that writes a transcript and returns a summary.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "cli/GameHost.h"
#include "cli/HeadlessRunner.h"
#include "game/ads/AdvertisingManager.h"

namespace {

// Plays one complete run in a host of its own, so two calls share no host. The boot is checked
// with EXPECT because ASSERT returns without a value, which a function returning a Summary cannot
// do.
cli::HeadlessRunner::Summary RunOnce(cli::Options options, double seconds, std::string* out) {
    cli::GameHost host(options);
    std::string error;
    EXPECT_TRUE(host.Boot(nullptr, error)) << error;
    std::ostringstream transcript;
    cli::HeadlessRunner runner(host, transcript);
    auto summary = runner.Run(seconds);
    if (out) *out = transcript.str();
    return summary;
}

// The common starting options; tests change their copy before building a host from it.
cli::Options Headless() {
    cli::Options o;
    o.headless = true;
    o.contentDir = SF_SOURCE_DIR "/content";
    return o;
}

TEST(HeadlessTest, SameOptionsSameFinalState) {
    auto a = RunOnce(Headless(), 3, nullptr);
    auto b = RunOnce(Headless(), 3, nullptr);
    // Three seconds at 60 frames a second make 180 frames.
    EXPECT_EQ(a.frames, 180);
    EXPECT_EQ(a.stateHash, b.stateHash);
    auto other = Headless();
    other.scene = "Level2";
    // Guards against a hash that is constant: a different scene must give a different one.
    EXPECT_NE(RunOnce(other, 3, nullptr).stateHash, a.stateHash);
}

// The ads of a headless run answer on the run's own clock: the end-of-level interstitial is
// ready at the same frame on a fast machine and on a slow one.
TEST(HeadlessTest, TheAdsAnswerOnTheRunsClockWhateverTheMachinesSpeed) {
    std::vector<int> readyAt;
    for (bool slow : {false, true}) {
        cli::GameHost host(Headless());
        std::string error;
        ASSERT_TRUE(host.Boot(nullptr, error)) << error;
        std::ostringstream transcript;
        cli::HeadlessRunner runner(host, transcript);
        int frame = 0;
        // Stays -1 if the ad never becomes ready.
        int ready = -1;
        runner.Run(2, [&] {
            ++frame;
            if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(3));
            if (game::AdvertisingManager::IsAvailableStatic(game::PlacementType::BaseInterstitial))
                ready = frame;
            // Returning true ends the run early, so the frame recorded is the first one on which
            // the ad was ready.
            return ready > 0;
        });
        readyAt.push_back(ready);
    }
    // Needed beside the equality below, which two runs without an ad would also pass, as -1 equals
    // -1.
    EXPECT_GT(readyAt[0], 0) << "no interstitial within two seconds of game time";
    EXPECT_EQ(readyAt[0], readyAt[1]);
}

TEST(HeadlessTest, BootRefusesWhatItCannotRun) {
    const std::pair<void (*)(cli::Options&), const char*> cases[] = {
        {[](cli::Options& o) { o.scene = "Level9"; },
         "there is no scene 'Level9' in the content pack"},
        {[](cli::Options& o) { o.language = "fr"; }, "unknown language 'fr' (en ru es it ch gr)"},
        {[](cli::Options& o) { o.platform = "amiga"; },
         "unknown platform 'amiga' (android, ios, linux)"},
    };
    for (const auto& [edit, message] : cases) {
        cli::Options o = Headless();
        edit(o);
        cli::GameHost host(o);
        std::string error;
        EXPECT_FALSE(host.Boot(nullptr, error));
        EXPECT_EQ(error, message);
    }
}

// What start-up and the end of the run log is part of the run: counted in the summary and
// in the transcript before it (a store that cannot be saved, the music going at exit).
TEST(HeadlessTest, TheSummaryCountsStartUpAndShutdown) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sf-headless-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A regular file stands where the preference path needs a folder, so nothing can be created
    // beneath it and saving must fail.
    std::ofstream(dir / "file") << "not a folder";
    cli::Options options = Headless();
    options.prefsPath = (dir / "file" / "prefs.sqlite3").native();
    // Declared outside the block because the runner writes to it and the test reads it after host
    // and runner are gone.
    std::ostringstream transcript;
    cli::HeadlessRunner::Summary summary;
    {
        cli::GameHost host(options);
        // The runner is attached before Boot, so that messages logged during start-up reach the
        // transcript too.
        cli::HeadlessRunner runner(host, transcript);
        std::string error;
        ASSERT_TRUE(host.Boot(nullptr, error)) << error;
        summary = runner.Run(3);
        EXPECT_EQ(transcript.str().find("OnDisable"), std::string::npos);
        // Finish shuts the host down while the runner still listens, which is how the OnDisable
        // line gets in, stamped with the end of the run.
        runner.Finish(summary);
        EXPECT_FALSE(host.running());
    }
    const std::string text = transcript.str();
    EXPECT_EQ(summary.errors, 1) << text;
    // rfind with position 0 matches only at the very start, so the store's error has to be the
    // first line of the transcript.
    EXPECT_EQ(text.rfind("[0.00s] error: Preference store ", 0), 0u) << text;
    EXPECT_NE(text.find("cannot be saved"), std::string::npos) << text;
    EXPECT_NE(text.find("[3.00s] OnDisable\n"), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}

}  // namespace
