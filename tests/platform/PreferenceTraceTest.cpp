/*
 * Drives preference stores on disk and in memory and compares the trace lines their writes produce
 * with exact expected lists. The fixture gives each test a new directory and a recorder on the
 * Prefs channel; a test writes through a store, then calls Take() and checks the order, text and
 * closing word of the lines. A second SQLite connection holding a lock forces the unsaved path,
 * and a second thread checks that lines from other threads arrive too.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/TraceRecorder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TraceRecorder;
using Lines = std::vector<std::string>;

class PreferenceTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-trace-XXXXXX").native();
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and dir_ may be
        // set only afterwards, once pattern holds the real name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    TraceRecorder trace{TraceBit(TraceChannel::Prefs)};
};

TEST_F(PreferenceTraceTest, EachWriteNamesKeyTypeValueAndWhetherItReachedTheDisk) {
    PreferenceStore store(dir_ / "prefs.sqlite3");
    store.SetInt("CompleteLevel1", 1);
    store.SetInt("CompleteLevel1", 1);
    store.SetFloat("VolumeSounds", 0.7f);
    store.SetString("SessionDateTime", "12/01/2026 09:01:44");
    store.SetString("Language", "");
    store.SetInt("Version", 2);  // another type under the same key is a change
    store.SetString("Version", "2");
    store.DeleteAll();
    // The empty string and the date with its space come out in quotes while the string 2 stays
    // bare, so the two Version lines differ only in their type word.
    EXPECT_EQ(trace.Take(),
              (Lines{"prefs int CompleteLevel1=1 durable", "prefs int CompleteLevel1=1 unchanged",
                     "prefs float VolumeSounds=0.7 durable",
                     "prefs string SessionDateTime=\"12/01/2026 09:01:44\" durable",
                     "prefs string Language=\"\" durable", "prefs int Version=2 durable",
                     "prefs string Version=2 durable", "prefs clear durable"}));

    PreferenceStore memory = PreferenceStore::InMemory();
    memory.SetInt("IsShowBanner", 0);
    // The value is 100 characters long: the trace shows 80 and counts the other 20. The key, with
    // its spaces and newline, is quoted and escaped so that the entry stays on one line.
    memory.SetString("key with\nnewline", std::string(100, 'x'));
    memory.DeleteAll();
    // Only the in-memory writes are expected here, which relies on the earlier Take() having
    // emptied the recorder.
    EXPECT_EQ(trace.Take(),
              (Lines{"prefs int IsShowBanner=0 memory",
                     "prefs string \"key with\\nnewline\"=\"" + std::string(80, 'x') +
                         "\"...(+20 bytes) memory",
                     "prefs clear memory"}));
}

// Another program holds the file's write lock: the write is held for the run and retried, and
// the trace says when it reaches the disk.
TEST_F(PreferenceTraceTest, AWriteHeldBackIsTracedAsUnsavedAndThenAsSaved) {
    const fs::path path = dir_ / "prefs.sqlite3";
    PreferenceStore store(path);
    store.SetInt("CompleteLevel1", 1);
    LogCapture log;  // the failure and the recovery, each in a line of its own
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so the
    // store's next writes already find the file locked.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("CompleteLevel2", 1);
    // Repeating a value is traced as unsaved, not unchanged, as long as the first write has not
    // reached the disk.
    store.SetInt("CompleteLevel2", 1);
    // The clear makes the held CompleteLevel2 write pointless, so after the lock is released only
    // the clear and the later Version are traced as saved.
    store.DeleteAll();
    store.SetString("Version", "2");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store.Flush());
    store.SetString("Version", "2");
    EXPECT_EQ(trace.Take(),
              (Lines{"prefs int CompleteLevel1=1 durable", "prefs int CompleteLevel2=1 unsaved",
                     "prefs int CompleteLevel2=1 unsaved", "prefs clear unsaved",
                     "prefs string Version=2 unsaved", "prefs saved clear",
                     "prefs saved Version", "prefs string Version=2 unchanged"}));
}

TEST_F(PreferenceTraceTest, WritesFromAnotherThreadAreTracedToo) {
    PreferenceStore store = PreferenceStore::InMemory();
    std::thread other([&] {
        for (int i = 0; i < 100; ++i) store.SetInt("other", i);
    });
    for (int i = 0; i < 100; ++i) store.SetInt("main", i);
    // Both loops must be finished before Take(), or the count could fall short of 200. How the
    // threads interleave is left open, so the checks look at the total and at one line, not at the
    // order.
    other.join();
    const Lines lines = trace.Take();
    EXPECT_EQ(lines.size(), 200u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "prefs int other=99 memory"), 1);
}

}  // namespace
}  // namespace engine
