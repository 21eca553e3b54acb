/*
 * Exercises PreferenceStore against real files in a temporary folder made for each fixture test.
 * Most tests write through one store, let it go out of scope so that it closes, then open a second
 * one on the same path and compare what comes back from disk. Damaged, foreign or locked files are
 * built with raw bytes or with SQLite directly, and a LogCapture made before the store opens
 * checks that each problem is reported the expected number of times. Tests that need a full disk,
 * fewer privileges or a sudden kill run the store in a forked child and pass results back through
 * a pipe.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads the whole file without text conversion. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream closes on return, so the bytes are in place before a
// store opens the file.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a file with SQLite directly, to build files the store did not write itself.
void RunSql(const fs::path& path, const std::string& sql) {
    // An ASSERT here ends only this helper: the calling test goes on, though it is already marked
    // as failed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before SQLite frees it, and the connection is closed before the result
    // is checked, so a failing statement leaves no open handle on the file.
    const std::string text = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// A real store file with enough entries to span several pages.
void WriteStoreWithEntries(const fs::path& path, int count) {
    // The store is local, so it is closed by the time the caller reads or alters the file.
    PreferenceStore store(path);
    for (int i = 0; i < count; ++i)
        store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Gives each test its own empty folder. Tests that loop over cases call TearDown and SetUp
// themselves to start every case clean; the framework's final TearDown then removes the last
// folder.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, and
        // that string is the folder's real name afterwards.
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").native();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ / "prefs.sqlite3";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The files the store moved aside (not their side files).
    std::vector<fs::path> SetAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().native();
            // Only names that begin with this prefix count, so the live store and its own side
            // files are left out.
            if (name.rfind("prefs.sqlite3.corrupt-", 0) != 0) continue;
            if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal"))
                continue;
            found.push_back(entry.path());
        }
        return found;
    }

    // Created by SetUp and removed with everything in it by TearDown.
    fs::path dir_;
    // Only a name after SetUp: the file does not exist until a test or a store creates it.
    fs::path path_;
};

TEST_F(PreferenceStoreTest, EveryValueSurvivesReopeningBitForBit) {
    // The empty key and the key with a NUL inside must work like any other. The length 10 is
    // passed explicitly because a plain C string would stop at the NUL and leave just "nul".
    const std::vector<std::pair<std::string, std::int32_t>> ints = {
        {"agree_police", 1},
        {"zero", 0},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"", -1},
        {std::string("nul\0inside", 10), 42},
    };
    // Held as bit patterns so that the expected side is never changed by float handling. SQLite
    // turns a NaN bound as a REAL into NULL, so the NaN rows would fail if values were stored that
    // way. 0x7f800001 has its quiet bit clear, and a detour through double would usually set it.
    const std::vector<std::pair<std::string, std::uint32_t>> floats = {
        {"VolumeMusic", Bits(0.4f)},
        {"tenth", Bits(0.1f)},
        {"negativeZero", Bits(-0.0f)},
        {"denormal", Bits(std::numeric_limits<float>::denorm_min())},
        {"largest", Bits(std::numeric_limits<float>::max())},
        {"infinity", Bits(std::numeric_limits<float>::infinity())},
        {"minusInfinity", Bits(-std::numeric_limits<float>::infinity())},
        {"quietNanPayload", 0x7fc12345u},
        {"signallingNan", 0x7f800001u},
        {"negativeNan", 0xffffffffu},
    };
    // Strings are treated as bytes: NULs inside, a trailing NUL and invalid UTF-8 must come back
    // with the same length and content.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"version", "0.1.0"},
        {"empty", ""},
        {"SessionDateTime", "12/31/2023 11:59:00 PM"},
        {"chinese", "\xe4\xbd\xa0\xe5\xa5\xbd"},
        {"nulBytes", std::string("a\0b\0", 4)},
        {"notUtf8", "\xff\xfe"},
        {"long", std::string(200000, 'x')},
    };

    // Two levels of folders are missing here, so the store has to create them before it can be
    // persistent.
    path_ = dir_ / "missing" / "folders" / "prefs.sqlite3";
    {
        PreferenceStore store(path_);
        ASSERT_TRUE(store.IsPersistent());
        for (const auto& [key, value] : ints) store.SetInt(key, value);
        for (const auto& [key, bits] : floats) store.SetFloat(key, std::bit_cast<float>(bits));
        for (const auto& [key, value] : strings) store.SetString(key, value);
    }
    // Capturing starts before the second store opens, so a complaint during loading would be seen
    // too.
    LogCapture log;
    PreferenceStore store(path_);
    EXPECT_EQ(store.Path(), path_);
    // The defaults 7, 7.0f and "?" appear in none of the tables, so a lost key cannot pass as a
    // stored one.
    for (const auto& [key, value] : ints) EXPECT_EQ(store.GetInt(key, 7), value) << key;
    for (const auto& [key, bits] : floats)
        EXPECT_EQ(Bits(store.GetFloat(key, 7.0f)), bits) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(store.GetString(key, "?"), value) << key;
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PreferenceStoreTest, AKeyReadAsAnotherTypeGivesTheDefault) {
    {
        PreferenceStore store(path_);
        store.SetInt("int", 5);
        store.SetFloat("float", 0.5f);
        store.SetString("string", "text");
        // A key takes the type of its last write.
        store.SetInt("retyped", 3);
        store.SetString("retyped", "now text");
    }
    PreferenceStore store(path_);
    // At most one optional is set per row, naming the type the key can be read as; for the others
    // the caller's default must come back.
    struct Case {
        const char* key;
        std::optional<std::int32_t> asInt;
        std::optional<float> asFloat;
        std::optional<std::string> asString;
    };
    const Case cases[] = {
        {"int", 5, std::nullopt, std::nullopt},
        {"float", std::nullopt, 0.5f, std::nullopt},
        {"string", std::nullopt, std::nullopt, "text"},
        {"retyped", std::nullopt, std::nullopt, "now text"},
        {"absent", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // HasKey ignores the type, so it must be true exactly when one of the three optionals is
        // set.
        EXPECT_EQ(store.HasKey(c.key), c.asInt || c.asFloat || c.asString);
        EXPECT_EQ(store.GetInt(c.key, -9), c.asInt.value_or(-9));
        EXPECT_EQ(store.GetFloat(c.key, -9.5f), c.asFloat.value_or(-9.5f));
        EXPECT_EQ(store.GetString(c.key, "default"), c.asString.value_or("default"));
    }
}

TEST_F(PreferenceStoreTest, KeysAreCaseSensitive) {
    {
        PreferenceStore store(path_);
        store.SetInt("Rateapp", 1);
        // Asked before the second spelling is written, so a lookup that ignored case would find
        // "Rateapp" and fail here.
        EXPECT_FALSE(store.HasKey("rateapp"));
        EXPECT_FALSE(store.HasKey("RATEAPP"));
        store.SetInt("rateapp", 2);
    }
    PreferenceStore store(path_);
    EXPECT_EQ(store.GetInt("Rateapp", 0), 1);
    EXPECT_EQ(store.GetInt("rateapp", 0), 2);
    EXPECT_FALSE(store.HasKey("RATEAPP"));
}

TEST_F(PreferenceStoreTest, DeleteAllEmptiesTheStoreOnDisk) {
    {
        PreferenceStore store(path_);
        store.SetInt("a", 1);
        store.SetString("b", "x");
        // The write after DeleteAll shows that the store stays usable, and reopening shows that
        // the deletion reached the file and did not take "c" with it.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        store.SetInt("c", 3);
    }
    PreferenceStore store(path_);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c", 0), 3);
}

TEST_F(PreferenceStoreTest, InMemoryStoresArePrivateAndLeaveNoFile) {
    PreferenceStore first = PreferenceStore::InMemory();
    PreferenceStore second = PreferenceStore::InMemory();
    first.SetFloat("VolumeSounds", 0.25f);
    EXPECT_EQ(first.GetFloat("VolumeSounds", 1.0f), 0.25f);
    EXPECT_FALSE(second.HasKey("VolumeSounds"));
    EXPECT_FALSE(first.IsPersistent());
    EXPECT_TRUE(first.Path().empty());

    // Moving must carry the contents along: they exist nowhere but in the object, so nothing could
    // be reloaded from disk.
    PreferenceStore moved = std::move(first);
    EXPECT_EQ(moved.GetFloat("VolumeSounds", 1.0f), 0.25f);
}

// Each case builds a file the store cannot read; the store must move it aside untouched,
// say so once, and work normally from a fresh file.
TEST_F(PreferenceStoreTest, AnUnreadableFileIsSetAsideIntactAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> build;
        const char* reason;  // a fragment of the logged reason
        std::string wal;     // contents of a -wal file next to it, if any
    };
    // A fixed seed gives the same 8192 bytes on every run, so a failure can be repeated.
    std::string garbage(8192, '\0');
    std::mt19937 random(7);
    for (char& byte : garbage) byte = static_cast<char>(random());

    const Case cases[] = {
        {"garbage", [&](const fs::path& path) { WriteBytes(path, garbage); },
         "not a database", ""},
        {"text", [](const fs::path& path) { WriteBytes(path, "c_language=2\n"); },
         "not a database", ""},
        {"garbage with its log", [&](const fs::path& path) { WriteBytes(path, garbage); },
         "not a database", "stale log bytes"},
        {"truncated",
         [](const fs::path& path) {
             // Keeping the first half leaves the SQLite header in place but cuts off later pages,
             // so the file passes as a database at first and is then reported as malformed.
             WriteStoreWithEntries(path, 300);
             const std::string bytes = ReadBytes(path);
             WriteBytes(path, bytes.substr(0, bytes.size() / 2));
         },
         "malformed", ""},
        {"another program's database",
         [](const fs::path& path) {
             // A perfectly valid database, so SQLite itself raises no error; the store has to
             // notice that the tables are not its own.
             RunSql(path, "CREATE TABLE scores (player TEXT, points INTEGER);"
                             "INSERT INTO scores VALUES ('ann', 10);");
         },
         "another program's database", ""},
        {"newer format",
         [](const fs::path& path) {
             // The rest of the file is what the store wrote; raising the format number alone must
             // be enough to refuse it.
             WriteStoreWithEntries(path, 1);
             RunSql(path, "PRAGMA user_version = 2;");
         },
         "newer version", ""},
        {"table of another layout",
         [](const fs::path& path) {
             WriteStoreWithEntries(path, 1);
             // Replacing the table leaves user_version as the store set it, so only the column
             // layout can give this file away.
             RunSql(path, "DROP TABLE prefs; CREATE TABLE prefs (k TEXT, v TEXT);");
         },
         "does not match", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case keeps the files set aside by earlier cases out of the counts
        // below.
        TearDown();
        SetUp();
        c.build(path_);
        if (!c.wal.empty()) WriteBytes(path_.native() + "-wal", c.wal);
        // Read before any store opens the path, so it is the reference for "untouched".
        const std::string original = ReadBytes(path_);

        LogCapture log;
        {
            PreferenceStore store(path_);
            EXPECT_TRUE(store.IsPersistent());
            // Several builders did write key0; finding it here would mean that old contents had
            // leaked into the fresh store.
            EXPECT_FALSE(store.HasKey("key0"));
            store.SetInt("CompleteLevel1", 1);
        }
        const std::vector<fs::path> aside = SetAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original);
        // The log has to move under the matching name, or SQLite would no longer pair it with its
        // database.
        if (!c.wal.empty()) {
            EXPECT_EQ(ReadBytes(aside[0].native() + "-wal"), c.wal);
        }

        // One line for the store and one for each side file set aside with it.
        const std::vector<LogEntry> entries = log.Entries();
        // The expected count comes from the side files found on disk: with only a -wal moved, it
        // is 1 + 1 = 2.
        std::size_t lines = 1;
        for (const char* side : {"-wal", "-shm", "-journal"}) {
            const std::string moved = aside[0].native() + side;
            if (!fs::exists(moved)) continue;
            ++lines;
            EXPECT_TRUE(log.Contains("set aside with it as " + moved)) << moved;
        }
        // This must stop the test on a mismatch, since entries[0] is used below.
        ASSERT_EQ(entries.size(), lines) << testing::PrintToString(log.Texts());
        for (const LogEntry& entry : entries)
            EXPECT_EQ(entry.text.find('\n'), std::string::npos) << entry.text;
        // Order matters: the line about the store itself comes before those about its side files.
        EXPECT_EQ(entries[0].level, LogLevel::Error);
        EXPECT_NE(entries[0].text.find(path_.native() + " cannot be read"), std::string::npos)
            << entries[0].text;
        EXPECT_NE(entries[0].text.find(c.reason), std::string::npos) << entries[0].text;
        EXPECT_NE(entries[0].text.find("set aside as " + aside[0].native()), std::string::npos)
            << entries[0].text;

        // The fresh store is an ordinary one: it keeps its writes and is not set aside again.
        log.Clear();
        PreferenceStore reopened(path_);
        EXPECT_EQ(reopened.GetInt("CompleteLevel1", 0), 1);
        EXPECT_TRUE(log.Entries().empty());
        EXPECT_EQ(SetAside().size(), 1u);
    }
}

TEST_F(PreferenceStoreTest, ASecondUnreadableFileNeverReplacesTheFirst) {
    // Each open and close moves the broken file aside and leaves a fresh database at the path,
    // which the next WriteBytes overwrites. The two moves may follow each other within a moment,
    // so their names must differ even then.
    WriteBytes(path_, "first broken file");
    { PreferenceStore store(path_); }
    WriteBytes(path_, "second broken file");
    { PreferenceStore store(path_); }

    std::vector<std::string> contents;
    for (const fs::path& file : SetAside()) contents.push_back(ReadBytes(file));
    // Directory iteration has no fixed order, so the contents are sorted before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
}

TEST_F(PreferenceStoreTest, WithoutAUsableFileTheStoreRunsFromMemory) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& dir)> build;  // gives the store path
        const char* reason;
    };
    // Neither obstacle depends on permissions, so both cases also hold when the tests run as root.
    const Case cases[] = {
        {"folder cannot be created",
         [](const fs::path& dir) {
             WriteBytes(dir / "plain-file", "not a folder");
             return dir / "plain-file" / "prefs.sqlite3";
         },
         "folder cannot be created"},
        {"path is a folder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "prefs.sqlite3");
             return dir / "prefs.sqlite3";
         },
         "not a regular file"},
    };
    // The cases share one folder because they use different names in it, and the first case's file
    // is checked once more after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = c.build(dir_);
        LogCapture log;
        PreferenceStore store(path);
        EXPECT_FALSE(store.IsPersistent());
        store.SetInt("agree_police", 1);
        EXPECT_EQ(store.GetInt("agree_police", 0), 1);

        const std::vector<std::string> texts = log.Texts();
        // Start-up gives the only line; the SetInt above must not add another.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(path.native()), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find(c.reason), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find("kept in memory only"), std::string::npos) << texts[0];
        // Nothing of what was there is moved: it is not unreadable, just unusable.
        EXPECT_TRUE(SetAside().empty());
    }
    EXPECT_EQ(ReadBytes(dir_ / "plain-file"), "not a folder");
}

TEST(PreferenceStoreDefaultPath, FollowsTheEnvironment) {
    struct Case {
        const char* prefs;
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // The first usable entry wins, from left to right. An empty variable counts as unset, and a
    // relative data home is passed over in favour of HOME.
    const Case cases[] = {
        {"/games/mine.db", "/data", "/home/ann", "/games/mine.db"},
        {nullptr, "/data", "/home/ann", "/data/seekfind/prefs.sqlite3"},
        {"", "", "/home/ann", "/home/ann/.local/share/seekfind/prefs.sqlite3"},
        {nullptr, "relative/data", "/home/ann", "/home/ann/.local/share/seekfind/prefs.sqlite3"},
        {nullptr, nullptr, "/home/ann", "/home/ann/.local/share/seekfind/prefs.sqlite3"},
    };
    const char* names[] = {"SEEKFIND_PREFS", "XDG_DATA_HOME", "HOME"};
    // An empty optional means the variable was unset, which differs from set but empty. The value
    // is copied because a later setenv may invalidate the pointer from getenv.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* value = std::getenv(names[i])) saved[i] = value;

    for (const Case& c : cases) {
        const char* values[] = {c.prefs, c.dataHome, c.home};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
        }
        // EXPECT lets the loop go on after a mismatch, so the restore below is still reached.
        EXPECT_EQ(PreferenceStore::DefaultPath(), fs::path(c.expected));
    }
    // The environment belongs to the whole process, so later tests would otherwise see the last
    // row's values.
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

// Runs `body` in a forked child and returns its exit code. The child only touches the store
// and leaves with _exit, never returning into the test framework.
int RunInChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    // The body has returned before _exit runs, so a store local to it is closed in the normal way;
    // only the process-wide exit handlers are skipped.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and is reported as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `body` in a forked child and returns its exit code; what the child put in its report
// comes back into `report`. The code is the body's own (0 when it reported), 4 when the
// report could not be sent back, -1 when no pipe could be made.
int RunReportingChild(const std::function<int(std::string& report)>& body, std::string& report) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    // RunInChild waits for the child to exit, and the pipe is read only after that. A report must
    // therefore fit in the pipe's buffer (64 KiB by default on Linux), or the child would block in
    // write and the parent in waitpid.
    const int code = RunInChild([&] {
        close(fds[0]);
        std::string out;
        // A failing body sends nothing, so the report stays as the caller passed it in.
        if (const int failed = body(out); failed != 0) return failed;
        return write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size()) ? 0 : 4;
    });
    // The parent's own write end must be closed before the loop, as read signals the end of data
    // only when no writer is left.
    close(fds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
    close(fds[0]);
    return code;
}

// Runs `body` in a forked child that cannot write what root could (it drops to "nobody" when
// the tests run as root), and returns what it reported; nullopt when privileges cannot drop.
std::optional<std::string> ReportFromUnprivilegedChild(const std::function<std::string()>& body) {
    std::string report;
    const int code = RunReportingChild(
        [&](std::string& out) {
            // The group has to change first, because after setuid the process may no longer change
            // it. This happens before the body runs, so the store is opened with the reduced
            // rights.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 77;
            out = body();
            return 0;
        },
        report);
    // Any nonzero code counts as "could not run", including a failed pipe or an incomplete report.
    if (code != 0) return std::nullopt;
    return report;
}

// The disk fills up while the game writes: every value stays readable for the run, the
// failure is logged once rather than per write, and the writes held back reach the disk with
// the first write that has room again.
TEST_F(PreferenceStoreTest, WritesThatFailOnAFullDiskAreKeptAndSavedOnceThereIsRoom) {
    constexpr int kWrites = 40;
    std::string report;  // per write: whether the store holds it, then the log
    // The file size limit and the ignored signal apply to a whole process, so they are set in a
    // child that ends with the test.
    const int code = RunReportingChild(
        [&](std::string& out) {
            LogCapture log;
            PreferenceStore store(path_);
            store.SetString("before", "kept");
            // By default this signal ends the process when a write passes the limit. Ignored, it
            // lets the write fail with an error, as on a full disk.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            const rlim_t unlimited = limit.rlim_cur;
            // Only the soft limit is lowered, so the child may raise it again without privileges.
            // 40 values of 8000 bytes make 320000, well past the 131072 allowed.
            limit.rlim_cur = 128 * 1024;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;

            for (int i = 0; i < kWrites; ++i) {
                const std::string key = "big" + std::to_string(i);
                store.SetString(key, std::string(8000, static_cast<char>('a' + i % 26)));
                out += store.HasKey(key) ? '1' : '0';
            }
            // Flush is asked while there is still no room and has to admit failure, which gives
            // the '-' in the report.
            const bool savedWhileFull = store.Flush();
            limit.rlim_cur = unlimited;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
            // The first write with room again; it must carry the held back values along.
            store.SetInt("after", 7);
            out += savedWhileFull ? 'F' : '-';
            out += store.Flush() ? 'S' : '-';
            // Sent as one character, so its position is fixed: 40 digits for the writes, two for
            // the flushes, then the count at index 42, then the log lines.
            out += static_cast<char>('0' + log.Entries().size());
            for (const std::string& text : log.Texts()) out += "\n" + text;
            return 0;
        },
        report);
    ASSERT_EQ(code, 0);
    ASSERT_GE(report.size(), static_cast<std::size_t>(kWrites + 3));
    SCOPED_TRACE(report);
    EXPECT_EQ(report.substr(0, kWrites), std::string(kWrites, '1'));
    EXPECT_EQ(report.substr(kWrites, 2), "-S") << "the full disk went unnoticed or never recovered";
    const int logged = report[kWrites + 2] - '0';
    EXPECT_GE(logged, 1);
    // Leaves room for a few distinct messages, but far fewer than one for each failed write.
    EXPECT_LE(logged, 3);
    EXPECT_NE(report.find("could not save \"big"), std::string::npos);

    // Reads the file in the parent, which shares no memory with the child, so every value found
    // has come from disk.
    LogCapture log;
    PreferenceStore store(path_);
    for (int i = 0; i < kWrites; ++i)
        EXPECT_EQ(store.GetString("big" + std::to_string(i)),
                  std::string(8000, static_cast<char>('a' + i % 26)))
            << i;
    EXPECT_EQ(store.GetString("before"), "kept");
    EXPECT_EQ(store.GetInt("after"), 7);
    EXPECT_TRUE(log.Entries().empty());
}

// Another process holds the write lock longer than the store waits: the finished level still
// counts for this run, and reaches the disk once the lock is free (at the latest at exit).
TEST_F(PreferenceStoreTest, AWriteBlockedByAnotherWriterIsKeptAndSavedWhenTheLockIsFree) {
    // The first pass saves through Flush, the second only through the destructor at the end of the
    // inner block.
    for (const bool atExit : {false, true}) {
        SCOPED_TRACE(atExit ? "saved at exit" : "saved by a flush");
        TearDown();
        SetUp();
        {
            PreferenceStore store(path_);
            store.SetInt("CompleteLevel1", 1);
            LogCapture log;
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
            // A second connection in this process stands for the other writer. BEGIN IMMEDIATE
            // takes the write lock at once, without changing any data.
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                      SQLITE_OK);
            // Both writes meet the lock, but only the first one is named in the log; the values
            // are served from memory meanwhile.
            store.SetInt("CompleteLevel2", 1);
            store.SetInt("CompletedLevelsInSesstion", 2);
            EXPECT_EQ(store.GetInt("CompleteLevel2"), 1);
            EXPECT_EQ(store.GetInt("CompletedLevelsInSesstion"), 2);
            ASSERT_EQ(log.Entries().size(), 1u) << "one line for the failure, not one per write";
            EXPECT_NE(log.Texts()[0].find("could not save \"CompleteLevel2\""),
                      std::string::npos)
                << log.Texts()[0];
            // The lock must be gone before the flush or the destructor runs, as those are what put
            // the values on disk.
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
            if (!atExit) {
                EXPECT_TRUE(store.Flush());
            }
        }
        PreferenceStore reopened(path_);
        EXPECT_EQ(reopened.GetInt("CompleteLevel1"), 1);
        EXPECT_EQ(reopened.GetInt("CompleteLevel2"), 1);
        EXPECT_EQ(reopened.GetInt("CompletedLevelsInSesstion"), 2);
    }
}

// A store the player cannot write (a read-only file, or a read-only folder that keeps SQLite
// from making its log): what it holds is served, new values live for the run, the file stays
// as it was, and start-up says so in one line.
TEST_F(PreferenceStoreTest, AStoreThatCannotBeWrittenServesItsValuesAndKeepsNewOnes) {
    struct Case {
        const char* name;
        fs::perms file;
        fs::perms folder;
    };
    // Each row takes away one right only: writing the file itself, or creating SQLite's side files
    // next to it.
    const Case cases[] = {
        {"read-only file", fs::perms(0444), fs::perms(0755)},
        {"read-only folder", fs::perms(0644), fs::perms(0555)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        {
            PreferenceStore store(path_);
            store.SetInt("CompleteLevel1", 1);
            store.SetString("version", "1.0");
        }
        // Taken after the first store has closed, so nothing of it is still waiting to be written.
        const std::string original = ReadBytes(path_);
        fs::permissions(path_, c.file);
        // mkdtemp makes the folder 0700, so this also gives a child running as another user the
        // search right it needs to reach the file.
        fs::permissions(dir_, c.folder);
        const std::optional<std::string> report = ReportFromUnprivilegedChild([&] {
            LogCapture log;
            PreferenceStore store(path_);
            store.SetInt("CompleteLevel2", 1);
            // With all as expected this builds "1" + "1" + "1.0" + " -", hence "111.0 -", with the
            // log lines after it.
            std::string result = std::to_string(store.GetInt("CompleteLevel1")) +
                                 std::to_string(store.GetInt("CompleteLevel2")) +
                                 store.GetString("version") + (store.Flush() ? " F" : " -");
            for (const std::string& text : log.Texts()) result += "\n" + text;
            return result;
        });
        // Restored before any check or skip can leave the test, because TearDown cannot empty a
        // read-only folder.
        fs::permissions(dir_, fs::perms(0700));
        fs::permissions(path_, fs::perms(0644));
        if (!report) GTEST_SKIP() << "cannot run without write permission here";

        const std::string expected = "111.0 -\n";
        ASSERT_EQ(report->substr(0, expected.size()), expected) << *report;
        // What remains after the values is the log; with no newline in it, it is a single line.
        const std::string line = report->substr(expected.size());
        EXPECT_EQ(line.find('\n'), std::string::npos) << "more than one line: " << line;
        EXPECT_NE(line.find(path_.native()), std::string::npos) << line;
        EXPECT_NE(line.find("cannot be saved"), std::string::npos) << line;
        EXPECT_EQ(ReadBytes(path_), original);
        EXPECT_TRUE(SetAside().empty());
    }
}

// Rows the game never writes (an out-of-range number, an unknown kind, a name that is not
// text) are skipped one by one, each named once; the rest of the store stays in use.
TEST_F(PreferenceStoreTest, ABadRowIsSkippedAndNamedAndTheRestKept) {
    {
        PreferenceStore store(path_);
        store.SetInt("CompleteLevel1", 1);
        store.SetFloat("VolumeSounds", 0.5f);
    }
    RunSql(path_, "PRAGMA ignore_check_constraints = ON;"
                  "INSERT INTO prefs VALUES ('VolumeMusic', 'float', -5);"
                  "INSERT INTO prefs VALUES ('CompleteLevel2', 'int', 4294967296);"
                  "INSERT INTO prefs VALUES ('colour', 'colour', 3);"
                  "INSERT INTO prefs VALUES (x'01ff', 'int', 3);"
                  "INSERT INTO prefs VALUES ('bell' || char(7) || char(27) || '[2J', 'int', 'x');");
    LogCapture log;
    PreferenceStore store(path_);
    EXPECT_EQ(store.GetInt("CompleteLevel1"), 1);
    EXPECT_EQ(store.GetFloat("VolumeSounds"), 0.5f);
    EXPECT_FALSE(store.HasKey("VolumeMusic"));
    EXPECT_FALSE(store.HasKey("CompleteLevel2"));
    EXPECT_TRUE(SetAside().empty());

    const std::vector<std::string> texts = log.Texts();
    ASSERT_EQ(texts.size(), 5u);
    // Bytes that are not printable appear as hex escapes inside the quotes, so the bell (7)
    // becomes \x07 and the escape character (27) \x1b.
    for (const char* named : {"\"VolumeMusic\"", "\"CompleteLevel2\"", "\"colour\"",
                              "\"\\x01\\xff\"", "\"bell\\x07\\x1b[2J\""})
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [&](const std::string& text) {
                                    return text.find(named) != std::string::npos;
                                }),
                  1)
            << named;
    for (const std::string& text : texts) {
        EXPECT_NE(text.find("was skipped"), std::string::npos) << text;
        // A raw escape character in the log could be acted on by a terminal, so only its
        // spelled-out form may appear.
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    }

    // Writing a skipped key replaces the bad row.
    store.SetFloat("VolumeMusic", 0.25f);
    log.Clear();
    PreferenceStore reopened(path_);
    EXPECT_EQ(reopened.GetFloat("VolumeMusic"), 0.25f);
    // Skipped rows stay in the file and are named again at each open: five bad rows less the one
    // just replaced leaves four.
    EXPECT_EQ(log.Entries().size(), 4u);
}

// A log next to a good store that is not a log at all: SQLite would drop it silently. It is
// set aside and named; the store's own contents stay.
TEST_F(PreferenceStoreTest, AGarbageLogIsSetAsideAndNamed) {
    {
        PreferenceStore store(path_);
        store.SetInt("CompleteLevel3", 1);
    }
    const std::string wal = path_.native() + "-wal";
    // Written only after the store has closed, so it does not disturb a log in use.
    WriteBytes(wal, std::string(5000, 'g'));
    LogCapture log;
    {
        PreferenceStore store(path_);
        EXPECT_EQ(store.GetInt("CompleteLevel3"), 1);
        store.SetInt("CompleteLevel4", 1);
    }
    const std::vector<std::string> texts = log.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(wal), std::string::npos) << texts[0];
    std::vector<fs::path> moved;
    // A log moved on its own gets another kind of name than a whole store set aside, so SetAside
    // would not find it.
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().native().starts_with("prefs.sqlite3-wal."))
            moved.push_back(entry.path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0]), std::string(5000, 'g'));
    EXPECT_NE(texts[0].find(moved[0].native()), std::string::npos) << texts[0];
    // Shows that a value written after the log was moved away has reached the store.
    PreferenceStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("CompleteLevel4"), 1);
}

// One step of the write storm: a new key of each type in turn, then the step counter.
void WriteStep(PreferenceStore& store, int round, std::int32_t step) {
    // Keys look like "r2.5" for round 2, step 5, so rounds sharing one file do not overwrite each
    // other.
    const std::string prefix = "r" + std::to_string(round) + ".";
    const std::string key = prefix + std::to_string(step);
    switch (step % 3) {
        case 0: store.SetInt(key, step * 7 - round); break;
        // Makes a quiet NaN with the step as payload, so step 4 gives 0x7fc00004. Steps below 2^22
        // leave the other bits alone, and the caller stops at 1000000.
        case 1: store.SetFloat(key, std::bit_cast<float>(0x7fc00000u | step)); break;
        // The length follows the step: step 5 stores five characters and step 50 an empty string.
        default: store.SetString(key, std::string(step % 50, 'k')); break;
    }
    // Written last, so a stored counter of n implies that the key of step n was written before it.
    store.SetInt(prefix + "last", step);
}

// Works out the same key and value as WriteStep from round and step alone, so the two must be
// changed together.
void ExpectStep(const PreferenceStore& store, int round, std::int32_t step) {
    const std::string key = "r" + std::to_string(round) + "." + std::to_string(step);
    switch (step % 3) {
        case 0: EXPECT_EQ(store.GetInt(key, -1), step * 7 - round) << key; break;
        case 1: EXPECT_EQ(Bits(store.GetFloat(key, 0)), 0x7fc00000u | step) << key; break;
        default: EXPECT_EQ(store.GetString(key, "?"), std::string(step % 50, 'k')) << key;
    }
}

// A child process writes as fast as it can and tells the parent after each completed step;
// the parent kills it at a random moment. Every step it was told about must be on disk.
TEST_F(PreferenceStoreTest, EveryAcknowledgedWriteSurvivesAKill) {
    // Each run draws other kill times; the seed is shown with a failure so that the same delays
    // can be drawn again.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
    // Lives in the parent through all rounds: recovering after a kill is normal and must not log
    // anything.
    LogCapture log;
    int acknowledged = 0;

    for (int round = 0; round < 30; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            PreferenceStore store(path_);
            for (std::int32_t step = 0; step < 1000000; ++step) {
                WriteStep(store, round, step);
                // The step is sent only after WriteStep has returned, which is what makes it an
                // acknowledgement. Four bytes go through a pipe in one piece, so the parent does
                // not read half a number. If the pipe fills up, the child waits here until it is
                // killed.
                if (write(fds[1], &step, sizeof step) != sizeof step) _exit(1);
            }
            _exit(0);
        }
        ASSERT_GT(child, 0);
        // Without this the read loop below would wait forever, as the parent itself would still
        // count as a writer.
        close(fds[1]);
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(child, SIGKILL);
        // The child must be gone before the store is opened, so that it holds no lock and writes
        // nothing more.
        waitpid(child, nullptr, 0);

        // Stays -1 when the kill came before the first step. Steps count from 0, so the number
        // acknowledged is last + 1.
        std::int32_t last = -1;
        for (std::int32_t step; read(fds[0], &step, sizeof step) == sizeof step;) last = step;
        close(fds[0]);
        acknowledged += last + 1;

        SCOPED_TRACE("round " + std::to_string(round) + ", last step " + std::to_string(last));
        // The same file serves every round, so each child after the first starts from what the
        // previous kill left behind.
        PreferenceStore store(path_);
        for (std::int32_t step = 0; step <= last; ++step) ExpectStep(store, round, step);
        // The step after the last acknowledged one may have finished before the kill.
        const std::int32_t stored = store.GetInt("r" + std::to_string(round) + ".last", -1);
        // With 41 as the last acknowledged step, the counter may be 41 or 42 but nothing else.
        EXPECT_GE(stored, last);
        EXPECT_LE(stored, last + 1);
        // Ends at the first bad round, so the file is kept from further writes and the output
        // stays short.
        if (::testing::Test::HasFailure()) break;
    }
    RecordProperty("acknowledged_steps", acknowledged);
    // Without this the test would pass even if every child died before its first write.
    EXPECT_GT(acknowledged, 0) << "the children never got to write";
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(SetAside().empty());
}

TEST_F(PreferenceStoreTest, UseFromASecondThreadIsSafe) {
    {
        PreferenceStore store(path_);
        // Each thread has its own keys and reads them back at once, while both fight over
        // "shared"; that key must exist from the first write on, whichever thread made it.
        auto writer = [&store](const std::string& prefix) {
            for (int i = 0; i < 40; ++i) {
                store.SetInt(prefix + std::to_string(i), i);
                store.SetString("shared", prefix);
                EXPECT_EQ(store.GetInt(prefix + std::to_string(i), -1), i);
                EXPECT_TRUE(store.HasKey("shared"));
            }
        };
        std::thread other(writer, "other");
        writer("main");
        // Joined before the block ends, since the thread uses the store by reference.
        other.join();
    }
    PreferenceStore store(path_);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(store.GetInt("main" + std::to_string(i), -1), i);
        EXPECT_EQ(store.GetInt("other" + std::to_string(i), -1), i);
    }
    const std::string shared = store.GetString("shared");
    // Either thread may have written last, but the value must be one whole string, not a mixture.
    EXPECT_TRUE(shared == "main" || shared == "other") << shared;
}

}  // namespace
}  // namespace engine
