#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The game's durable key-value store: string keys (case-sensitive), 32-bit int, 32-bit float
// and string values. Backed by SQLite in WAL mode with full sync, so every Set is atomic and
// on disk when it returns. Reads come from an in-memory copy, which is what the run goes by:
// a value that could not be written (disk full, another process holding the file) is still
// held for the rest of the run, and saving it is retried with the next write, by Flush and
// when the store closes.
//
// A file that cannot be read as a preference store is never overwritten: it is moved aside
// under a new name, reported once in the log, and a fresh store takes its place. A row the
// game never writes is skipped and named; the rest of the store is used. When the store cannot
// be written at all (read-only file or folder, no usable path) it serves what it can read and
// keeps new values in memory for the run, and says so in one line.
//
// Meant for the main thread; a mutex makes occasional use from another thread safe.
class PreferenceStore {
public:
    // Opens (creating it and its folder if missing) the store at `path`.
    explicit PreferenceStore(const std::string& path);
    // A private store that lives in memory only.
    static PreferenceStore InMemory();

    // $SEEKFIND_PREFS, else $XDG_DATA_HOME/seekfind/prefs.sqlite3, else
    // $HOME/.local/share/seekfind/prefs.sqlite3. Empty when no home folder can be found.
    static std::string DefaultPath();

    ~PreferenceStore();
    PreferenceStore(PreferenceStore&&) noexcept;
    PreferenceStore& operator=(PreferenceStore&&) noexcept;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A Set replaces the key's value and type, in memory at once and on disk when it can; a
    // failed write is logged (once per kind of failure) and retried later.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // A missing key, or one that holds another type, gives the default.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // Tries now to save what earlier writes could not; true when everything is on disk. The
    // store also does it when it closes, and logs what is lost if that fails.
    bool Flush();

    // Removes every key (tests start from a clean store with it).
    void DeleteAll();

    // False for an in-memory store, including the fallback when the disk cannot be written.
    bool IsPersistent() const;
    // Where the store lives; empty for an in-memory store.
    const std::string& Path() const;

private:
    class Impl;
    explicit PreferenceStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
