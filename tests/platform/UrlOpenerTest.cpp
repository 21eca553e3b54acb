/*
 * Checks the two layers behind opening a link: UrlOpener, which vets a URL and logs what it
 * refuses, and SystemUrlLauncher, which runs an outside command with it. The opener tests plug in
 * a RecordingLauncher, so no process starts and the URLs that got through can be read back, while
 * LogCapture holds the log lines. The launcher tests start real /bin/sh processes and poll until
 * they are reaped, since a successful Launch says only that the command started. The zombie check
 * reads /proc and so relies on Linux.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/RecordingLauncher.h"
#include "engine/platform/SystemUrlLauncher.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::RecordingLauncher;
using engine::SystemUrlLauncher;
using engine::UrlOpener;

TEST(UrlOpenerTest, RefusesAnythingButPlainWebLinks) {
    struct Case {
        // A std::string rather than a char pointer, because one row holds a NUL byte. Its length
        // is given explicitly: 20 characters of URL, the NUL and the x make 22.
        std::string url;
        std::string logged;  // the URL as the log line shows it
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"", "", "it is empty"},
        {"file:///etc/passwd", "file:///etc/passwd", "the scheme 'file' is not http or https"},
        {"javascript:alert(1)", "javascript:alert(1)",
         "the scheme 'javascript' is not http or https"},
        {"ftp://example.com/x", "ftp://example.com/x", "the scheme 'ftp' is not http or https"},
        {"intent://scan/#Intent;scheme=zxing;end", "intent://scan/#Intent;scheme=zxing;end",
         "the scheme 'intent' is not http or https"},
        {"www.example.com", "www.example.com", "it has no scheme (only http and https are opened)"},
        {"--help", "--help", "it starts with '-'"},
        {"-https://example.com", "-https://example.com", "it starts with '-'"},
        {"https://example.com/\"onload", "https://example.com/\\\"onload", "it contains a quote"},
        {"https://example.com/'x'", "https://example.com/'x'", "it contains a quote"},
        {"https://example.com/`id`", "https://example.com/`id`", "it contains a quote"},
        {"https://example.com/a\\b", "https://example.com/a\\\\b", "it contains a backslash"},
        {"https://example.com/\nhttps://evil.example",
         "https://example.com/\\x0ahttps://evil.example", "it contains a control character"},
        {std::string("https://example.com/\0x", 22), "https://example.com/\\x00x",
         "it contains a control character"},
        {"https://example.com/a b", "https://example.com/a b", "it contains whitespace"},
        {" https://example.com", " https://example.com", "it contains whitespace"},
        {"https://example.com/\xc3\xa9", "https://example.com/\\xc3\\xa9",
         "it contains a non-ASCII character (percent-encode it)"},
        {"https://example.com/<script>", "https://example.com/<script>",
         "it contains the character '<'"},
        {"https://example.com/%zz", "https://example.com/%zz",
         "it contains a malformed percent-escape"},
        {"https://example.com/%4", "https://example.com/%4",
         "it contains a malformed percent-escape"},
        {"https://", "https://", "it has no host"},
        {"https:///path", "https:///path", "it has no host"},
        {"https:example.com", "https:example.com", "it has no host"},
        {"http://:8080/", "http://:8080/", "it has no host"},
        {"https://user:pw@example.com/", "https://user:pw@example.com/",
         "it contains user information"},
        {"https://exa$mple.com/", "https://exa$mple.com/",
         "the host 'exa$mple.com' is not a valid host name"},
        {"https://example..com/", "https://example..com/",
         "the host 'example..com' is not a valid host name"},
        {"https://[zz]/", "https://[zz]/", "the host '[zz]' is not a valid host name"},
        {"https://example.com:0/", "https://example.com:0/",
         "the port '0' is not a number from 1 to 65535"},
        {"https://example.com:70000/", "https://example.com:70000/",
         "the port '70000' is not a number from 1 to 65535"},
        {"https://example.com:8o/", "https://example.com:8o/",
         "the port '8o' is not a number from 1 to 65535"},
    };
    auto recorder = std::make_shared<RecordingLauncher>();
    UrlOpener opener(recorder);
    for (const Case& c : cases) {
        // The printable form is used because a raw URL here may hold a NUL or a newline, which
        // would garble the failure message.
        SCOPED_TRACE(UrlOpener::Printable(c.url));
        // A new capture for each row, so the comparison below sees this URL's line alone.
        LogCapture log;
        EXPECT_FALSE(opener.Open(c.url));
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"Refused to open URL \"" + c.logged +
                                                        "\": " + c.reason});
        // Stops the test before the index below could read past an empty list.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Warning);
    }
    // Checked after all rows: a refusal must return false and also keep the URL from the launcher.
    EXPECT_TRUE(recorder->opened().empty());
}

TEST(UrlOpenerTest, OverlongUrlsAreRefusedAndShortenedInTheLog) {
    // The prefix adds 20 characters to kMaxLength, so the URL is 2068 characters long against a
    // limit of 2048. The log shows its first 200 characters followed by dots.
    const std::string url = "https://example.com/" + std::string(UrlOpener::kMaxLength, 'a');
    auto recorder = std::make_shared<RecordingLauncher>();
    UrlOpener opener(recorder);
    LogCapture log;
    EXPECT_FALSE(opener.Open(url));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Refused to open URL \"" + url.substr(0, 200) +
                                                    "...\": it is longer than 2048 characters"});
    // Right at the limit is still fine.
    EXPECT_TRUE(opener.Open(url.substr(0, UrlOpener::kMaxLength)));
    EXPECT_EQ(recorder->opened().size(), 1u);
}

TEST(UrlOpenerTest, OpensWebLinksThroughTheLauncher) {
    struct Case {
        std::string url;
        std::string launched;
    };
    const std::vector<Case> cases = {
        {"https://example.com", "https://example.com"},
        {"http://example.com/", "http://example.com/"},
        {"HTTPS://Example.COM/Path", "https://Example.COM/Path"},
        {"https://play.example.com/store/apps/details?id=com.example.game&hl=en",
         "https://play.example.com/store/apps/details?id=com.example.game&hl=en"},
        {"https://example.com:8443/a%20b#top", "https://example.com:8443/a%20b#top"},
        {"https://example.com:/x", "https://example.com:/x"},
        {"https://example.com.", "https://example.com."},
        {"http://192.168.0.1/", "http://192.168.0.1/"},
        {"http://[::1]:8080/", "http://[::1]:8080/"},
        {"https://my_host.example.com/(a)*;b=c,d!$+~",
         "https://my_host.example.com/(a)*;b=c,d!$+~"},
        {"https://example.com?q=1", "https://example.com?q=1"},
    };
    auto recorder = std::make_shared<RecordingLauncher>();
    UrlOpener opener(recorder);
    LogCapture log;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_TRUE(opener.Open(c.url)) << c.url;
        // An empty reason means the URL is accepted. Asking for it must not launch anything, or
        // the recorded list would have more entries than expected.
        EXPECT_EQ(UrlOpener::RefusalReason(c.url), "") << c.url;
        expected.push_back(c.launched);
    }
    EXPECT_EQ(recorder->opened(), expected);
    EXPECT_TRUE(log.Texts().empty());
}

TEST(UrlOpenerTest, ALauncherFailureIsLoggedOnce) {
    auto recorder = std::make_shared<RecordingLauncher>();
    recorder->FailWith("no browser");
    UrlOpener opener(recorder);
    LogCapture log;
    EXPECT_FALSE(opener.Open("https://example.com/"));
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Could not open URL \"https://example.com/\": no browser"});
    // An empty message makes the launcher succeed again. The single entry checked below shows that
    // the failed attempt was not recorded as opened.
    recorder->FailWith("");
    EXPECT_TRUE(opener.Open("https://example.com/"));
    EXPECT_EQ(recorder->opened(), std::vector<std::string>{"https://example.com/"});
}

// Child processes of this test that have exited but were never waited for.
int ZombieChildren() {
    int zombies = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        // Many entries in /proc are not processes, and a process can vanish between listing and
        // opening; a failed read skips both.
        if (!std::getline(in, line)) continue;
        // pid (comm) state ppid ...; comm may contain spaces, so read after the last ')'.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        // For a line such as "42 (a b) Z 7 ..." the remainder is " Z 7 ...", so state reads Z and
        // parent reads 7.
        std::istringstream fields(line.substr(close + 1));
        char state = 0;
        int parent = 0;
        fields >> state >> parent;
        // State Z is a process that has exited but not been waited for; comparing the parent pid
        // leaves out other programs' zombies.
        if (parent == ::getpid() && state == 'Z') ++zombies;
    }
    return zombies;
}

// Polls up to 1000 times with 10 ms between tries, about ten seconds in all, then asks once more
// so that a condition met during the last sleep still counts.
bool WaitUntil(const std::function<bool()>& done) {
    // Bounded so that a broken launcher fails the test instead of hanging it.
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

TEST(SystemUrlLauncherTest, PassesTheUrlAsOneArgumentAndReapsTheOpener) {
    // The pid keeps test programs running at the same time apart, and remove_all clears what an
    // earlier run with the same pid may have left.
    const fs::path dir = fs::temp_directory_path() / ("sf_url_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "opener.sh";
    const fs::path out = dir / "args";
    {
        // The script writes its argument count and first argument to a temporary file and then
        // renames it, so the output file appears only when complete and waiting for it to exist is
        // enough. The enclosing block closes the stream, which flushes the script before a shell
        // reads it.
        std::ofstream s(script);
        s << "printf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\n"
          << "mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    // Launchers do not check URLs themselves; this one would run `touch` if a shell saw it.
    const std::string hostile = "https://example.com/a b;$(touch " + (dir / "pwned").string() + ")";
    SystemUrlLauncher launcher({"/bin/sh", script.string()});
    std::string error;
    ASSERT_TRUE(launcher.Launch(hostile, error)) << error;

    ASSERT_TRUE(WaitUntil([&] { return fs::exists(out); }));
    std::ifstream in(out);
    std::stringstream args;
    args << in.rdbuf();
    // A count of 1 followed by the unchanged text proves that the space did not split the URL and
    // that no shell expanded it.
    EXPECT_EQ(args.str(), "1\n" + hostile + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));

    // The output file can appear while the shell is still exiting, so the count of unreaped
    // openers has to reach zero before looking for zombies.
    EXPECT_TRUE(WaitUntil([] { return SystemUrlLauncher::Unreaped() == 0; }));
    EXPECT_EQ(ZombieChildren(), 0);
    fs::remove_all(dir);
}

// The opener starts but cannot open the page (no browser, say): the run hears of it.
TEST(SystemUrlLauncherTest, AnOpenerThatFailsIsReported) {
    // Each pair is a shell script and the ending the log must report for it; an empty text means
    // success with nothing logged. In the second script $$ is the shell's own pid, so the opener
    // ends itself with SIGTERM, signal 15.
    const std::pair<const char*, std::string> cases[] = {
        {"exit 3", "it exited with status 3"},
        {"kill -TERM $$", "it was ended by signal 15"},
        {"exit 0", ""},
    };
    for (const auto& [body, failure] : cases) {
        SCOPED_TRACE(body);
        LogCapture log;
        // With sh -c, the word after the script becomes $0, so "opener" fills that place and the
        // URL added by the launcher becomes $1.
        SystemUrlLauncher launcher({"/bin/sh", "-c", body, "opener"});
        std::string error;
        ASSERT_TRUE(launcher.Launch("https://example.com/page", error)) << error;
        // The exit status is known only once the child has been reaped. Reading the log earlier
        // could miss a failure line, or pass the exit 0 case before its script had finished.
        ASSERT_TRUE(WaitUntil([] { return SystemUrlLauncher::Unreaped() == 0; }));
        if (failure.empty()) {
            EXPECT_TRUE(log.Entries().empty());
            continue;
        }
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.Texts()[0], "Opening https://example.com/page failed: /bin/sh " + failure + ".");
    }
}

TEST(SystemUrlLauncherTest, AMissingOpenerIsAnError) {
    // A command that cannot be started at all fails in Launch itself, with the system's error
    // text, unlike an opener that starts and then fails, which shows up later in the log.
    SystemUrlLauncher launcher({"/nonexistent/sf-opener"});
    std::string error;
    EXPECT_FALSE(launcher.Launch("https://example.com/", error));
    EXPECT_EQ(error, "cannot start /nonexistent/sf-opener: No such file or directory");
    EXPECT_EQ(SystemUrlLauncher::Unreaped(), 0);

    // The same error string is passed again, so the check below also shows that the old message is
    // replaced, not extended.
    SystemUrlLauncher empty(std::vector<std::string>{});
    EXPECT_FALSE(empty.Launch("https://example.com/", error));
    EXPECT_EQ(error, "no opener command");
}

}  // namespace
