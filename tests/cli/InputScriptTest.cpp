/*
 * Feeds script text and files to the input script reader and checks both the events it yields and
 * the exact wording of its refusals. Parse works on text with a name used in messages, while Load
 * takes a path and first decides whether it may be read at all. Both return an empty result on
 * failure and put the reason in the error string.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/InputScript.h"

namespace {

namespace fs = std::filesystem;

TEST(InputScriptTest, ReadsTimedEventsInOrder) {
    std::string error;
    // Five lines give three events: the comment and the blank line are skipped, and back takes no
    // coordinates.
    auto script = cli::InputScript::Parse("# a comment\n0.5 tap 960 540\n\n1 down 1 2\n3 back\n",
                                          "s.txt", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events().size(), 3u);
    EXPECT_EQ(script->events()[0].kind, cli::InputScript::Event::Kind::Tap);
    EXPECT_EQ(script->events()[1].position, engine::Vec2(1, 2));
    EXPECT_EQ(script->events()[2].time, 3);
}

// An error quotes the bad input short and escaped: a terminal never gets its escape
// sequences, a 100 MB line does not come back whole.
TEST(InputScriptTest, ErrorsQuoteAShortEscapedExcerpt) {
    // The excerpt is cut by source bytes, not by escaped length: the prefix is 10 bytes, so 38 of
    // the A's fit into 48 before the dots.
    const std::string hostile = "\x1b]0;owned\x07" + std::string(100000, 'A');
    const std::pair<std::string, std::string> cases[] = {
        {hostile + " tap 1 2\n",
         "s.txt:1: '\\x1b]0;owned\\x07" + std::string(38, 'A') + "...' is not a time in seconds"},
        {"1 " + hostile + "\n",
         "s.txt:1: unknown action '\\x1b]0;owned\\x07" + std::string(38, 'A') +
             "...' (tap, down, move, up, back)"},
        {"1 tap 1 2 \xff\xfe\n", "s.txt:1: unexpected '\\xff\\xfe' at the end of the line"},
        {"nan tap 1 2\n", "s.txt:1: 'nan' is not a time in seconds"},
        {"inf tap 1 2\n", "s.txt:1: 'inf' is not a time in seconds"},
        {"2 tap 1 2\n1 tap 1 2\n", "s.txt:2: events must be in time order"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(cli::InputScript::Parse(text, "s.txt", error));
        EXPECT_EQ(error, message);
    }
}

TEST(InputScriptTest, OnlyARegularFileIsAScript) {
    const fs::path dir = fs::temp_directory_path() / ("sf-script-" + std::to_string(getpid()));
    fs::create_directories(dir / "folder");
    // A pipe without a writer blocks an ordinary open for reading, so Load has to refuse it by
    // file type; otherwise this test would hang instead of failing.
    mkfifo((dir / "pipe").c_str(), 0644);
    std::ofstream(dir / "ok.txt") << "0.5 tap 1 2\n";
    std::string error;
    for (const char* name : {"folder", "pipe"}) {
        const fs::path path = dir / name;
        EXPECT_FALSE(cli::InputScript::Load(path, error)) << name;
        EXPECT_EQ(error, path.native() + ": not a regular file");
    }
    EXPECT_FALSE(cli::InputScript::Load(dir / "missing", error));
    EXPECT_EQ(error, (dir / "missing").native() + ": cannot be opened (No such file or directory)");
    auto script = cli::InputScript::Load(dir / "ok.txt", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->events().size(), 1u);
    fs::remove_all(dir);
}

}  // namespace
