#include "engine/platform/PreferenceStore.h"

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/Portability.h"
#include "engine/core/Trace.h"
#include "engine/platform/PersistentStorage.h"
#include "engine/platform/SqliteLibrary.h"

#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

const SqliteLibrary& Sql() { return SqliteLibrary::Loaded(); }

// Marks a database as one of our stores ("SFPS"), so that another program's database found at
// our path is recognised as foreign instead of being taken for an empty store.
constexpr std::int32_t kApplicationId = 0x53465053;
constexpr int kSchemaVersion = 1;
// Only another process holding the file makes SQLite wait; better a short stall than a
// lost write. After a wait in vain, saving is retried no sooner than the backoff allows,
// so a held lock does not stall every write of the run.
constexpr int kBusyTimeoutMs = 1000;
constexpr std::chrono::milliseconds kFirstBackoff{2000};
constexpr std::chrono::milliseconds kLongestBackoff{60000};
// Bad rows named one by one before the rest are only counted.
constexpr int kNamedBadRows = 10;

// The checks repeat what the loader verifies, so that a bad row can only come from outside.
constexpr const char* kCreateSchema = R"sql(
CREATE TABLE prefs (
    name  TEXT PRIMARY KEY NOT NULL,
    kind  TEXT NOT NULL,
    value NOT NULL,
    CHECK ((kind = 'int' AND typeof(value) = 'integer'
                AND value BETWEEN -2147483648 AND 2147483647)
        OR (kind = 'float' AND typeof(value) = 'integer' AND value BETWEEN 0 AND 4294967295)
        OR (kind = 'string' AND typeof(value) = 'text'))
) WITHOUT ROWID;
)sql";

// Floats are kept as their bit pattern: NaN payloads and -0.0 survive, and "unchanged" means
// bit-identical.
struct FloatBits {
    std::uint32_t bits;
    bool operator==(const FloatBits&) const = default;
};

using Value = std::variant<std::int32_t, FloatBits, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { Sql().close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { Sql().finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// An open store file. The database is declared first so that the statements are finalized
// before it closes.
struct Connection {
    Database db;
    Statement upsert;
    Statement selectOne;
    Statement deleteAll;
    ValueMap values;
};

enum class Problem {
    Unreadable,  // the file's contents are not a store we can read: set it aside
    Unusable,    // the file may be fine but cannot be used now: leave it alone
};

struct Failure {
    Problem problem;
    std::string reason;
};

Failure FromSqlite(sqlite3* db, int rc) {
    std::string text = db ? Sql().errmsg(db) : Sql().errstr(rc);
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT: return {Problem::Unreadable, std::move(text)};
        default: return {Problem::Unusable, std::move(text)};
    }
}

std::optional<Failure> Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = Sql().prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    if (rc != SQLITE_OK) return FromSqlite(db, rc);
    return std::nullopt;
}

std::optional<Failure> QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    Statement statement;
    if (auto failure = Prepare(db, sql, statement)) return failure;
    const int rc = Sql().step(statement.get());
    if (rc != SQLITE_ROW) return FromSqlite(db, rc);
    out = Sql().column_int64(statement.get(), 0);
    return std::nullopt;
}

std::optional<Failure> Exec(sqlite3* db, const char* sql) {
    const int rc = Sql().exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FromSqlite(db, rc);
    return std::nullopt;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(Sql().column_text(statement, column));
    const int size = Sql().column_bytes(statement, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// Reads columns (kind, value) starting at `first`; nullopt when the pair is not one we write.
std::optional<Value> ReadValue(sqlite3_stmt* statement, int first) {
    if (Sql().column_type(statement, first) != SQLITE_TEXT) return std::nullopt;
    const std::string kind = ColumnText(statement, first);
    const int valueType = Sql().column_type(statement, first + 1);
    if (kind == "string" && valueType == SQLITE_TEXT) return ColumnText(statement, first + 1);
    if (valueType != SQLITE_INTEGER) return std::nullopt;
    const std::int64_t number = Sql().column_int64(statement, first + 1);
    if (kind == "int" && number >= INT32_MIN && number <= INT32_MAX)
        return static_cast<std::int32_t>(number);
    if (kind == "float" && number >= 0 && number <= UINT32_MAX)
        return FloatBits{static_cast<std::uint32_t>(number)};
    return std::nullopt;
}

// A stored name as the log shows it: quoted, escaped, cut short.
std::string ShownName(std::string_view name) { return "\"" + Excerpt(name) + "\""; }

// Loads every row the game could have written; each other row is skipped and described in
// `skipped`.
std::optional<Failure> LoadValues(sqlite3* db, ValueMap& values,
                                  std::vector<std::string>& skipped) {
    Statement select;
    if (auto failure = Prepare(db, "SELECT name, kind, value FROM prefs", select)) {
        // A missing table or column is someone else's layout, not a passing trouble.
        if ((Sql().errcode(db) & 0xff) == SQLITE_ERROR)
            return Failure{Problem::Unreadable, "its table does not match: " + failure->reason};
        return failure;
    }
    int rc;
    while ((rc = Sql().step(select.get())) == SQLITE_ROW) {
        // Asked before reading: reading a column may convert it.
        const bool textName = Sql().column_type(select.get(), 0) == SQLITE_TEXT;
        std::string name = ColumnText(select.get(), 0);
        auto value = ReadValue(select.get(), 1);
        if (!textName || !value) {
            skipped.push_back(ShownName(name));
            continue;
        }
        values.emplace(std::move(name), std::move(*value));
    }
    if (rc != SQLITE_DONE) return FromSqlite(db, rc);
    return std::nullopt;
}

// Decides whether the open database is a store of ours (filling `values`) or a fresh file.
std::optional<Failure> Inspect(sqlite3* db, bool& fresh, ValueMap& values,
                               std::vector<std::string>& skipped) {
    std::int64_t objects = 0;
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    if (auto failure = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects)) return failure;
    if (auto failure = QueryInt(db, "PRAGMA application_id", applicationId)) return failure;
    if (auto failure = QueryInt(db, "PRAGMA user_version", version)) return failure;

    // An empty database holds nothing to lose: an empty file, or one from a run killed before
    // its first commit.
    fresh = objects == 0 && (applicationId == 0 || applicationId == kApplicationId);
    if (fresh) return std::nullopt;
    if (applicationId != kApplicationId) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "it is another program's database (application id 0x%08llx)",
                      static_cast<unsigned long long>(applicationId & 0xffffffff));
        return Failure{Problem::Unreadable, text};
    }
    if (version > kSchemaVersion)
        return Failure{Problem::Unreadable, "it was written by a newer version of the game "
                                            "(format " + std::to_string(version) + ")"};
    if (version != kSchemaVersion)
        return Failure{Problem::Unreadable, "its format " + std::to_string(version) +
                                                " is unknown"};

    // Rows that break the table's checks are the loader's to skip one by one; the file
    // check looks for damage only.
    if (auto failure = Exec(db, "PRAGMA ignore_check_constraints = ON")) return failure;
    Statement check;
    if (auto failure = Prepare(db, "PRAGMA quick_check(1)", check)) return failure;
    const int rc = Sql().step(check.get());
    if (rc != SQLITE_ROW) return FromSqlite(db, rc);
    std::string verdict = ColumnText(check.get(), 0);
    check.reset();
    if (auto failure = Exec(db, "PRAGMA ignore_check_constraints = OFF")) return failure;
    if (verdict != "ok") {
        // SQLite's verdicts span lines; a log entry is one.
        for (char& c : verdict)
            if (c == '\n') c = ' ';
        return Failure{Problem::Unreadable, "it is damaged: " + Excerpt(verdict, 200)};
    }

    return LoadValues(db, values, skipped);
}

std::optional<Failure> CreateSchema(sqlite3* db) {
    const std::string sql = "BEGIN IMMEDIATE;" + std::string(kCreateSchema) +
                            "PRAGMA application_id = " + std::to_string(kApplicationId) +
                            ";PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                            ";COMMIT;";
    if (auto failure = Exec(db, sql.c_str())) {
        Sql().exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    }
    return std::nullopt;
}

std::optional<Failure> PrepareStatements(Connection& connection) {
    sqlite3* db = connection.db.get();
    if (auto failure = Prepare(db,
                               "INSERT OR REPLACE INTO prefs (name, kind, value) "
                               "VALUES (?1, ?2, ?3)",
                               connection.upsert))
        return failure;
    if (auto failure = Prepare(db, "SELECT kind, value FROM prefs WHERE name = ?1",
                               connection.selectOne))
        return failure;
    return Prepare(db, "DELETE FROM prefs", connection.deleteAll);
}

// Opens the store file at `path`, creating it (and its folder) when missing.
std::optional<Failure> OpenFile(const fs::path& path, Connection& connection,
                                std::vector<std::string>& skipped) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return Failure{Problem::Unusable, "it is not a regular file"};
    if (!fs::exists(status) && path.has_parent_path()) {
        fs::create_directories(path.parent_path(), error);
        if (error)
            return Failure{Problem::Unusable, "its folder cannot be created: " + error.message()};
    }

    sqlite3* raw = nullptr;
    const int rc = Sql().open_v2(path.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                       SQLITE_OPEN_EXRESCODE,
                                   nullptr);
    connection.db.reset(raw);
    sqlite3* db = connection.db.get();
    if (rc != SQLITE_OK) return FromSqlite(db, rc);
    // SQLite quietly opens a file it may not write read-only; every write would then fail.
    if (Sql().db_readonly(db, "main") == 1)
        return Failure{Problem::Unusable, "the file is read-only"};

    // Until the file is known to be ours, closing it must not checkpoint into it: a file that
    // gets set aside keeps its bytes as they were.
    Sql().db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Sql().db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    Sql().busy_timeout(db, kBusyTimeoutMs);

    bool fresh = false;
    if (auto failure = Inspect(db, fresh, connection.values, skipped)) return failure;

    // WAL: a commit is one append to the log. FULL: that append is synced before the commit
    // returns, so an acknowledged write survives a crash.
    if (auto failure = Exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL"))
        return failure;
    if (fresh) {
        if (auto failure = CreateSchema(db)) return failure;
    }
    Sql().db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return PrepareStatements(connection);
}

// "file:" URI of a path, every byte outside a safe set percent-encoded.
std::string FileUri(const fs::path& path, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    const fs::path absolute = fs::absolute(path);
    for (const unsigned char c : absolute.native()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?" + query;
}

// Reads the values of a store that cannot be opened for writing. A read-only folder keeps
// SQLite from making its index of the log, so the last try reads the file as it is.
bool ReadOnlyValues(const fs::path& path, ValueMap& values, std::vector<std::string>& skipped) {
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* raw = nullptr;
        const int rc = Sql().open_v2(FileUri(path, query).c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        Database db(raw);
        if (rc != SQLITE_OK) continue;
        Sql().busy_timeout(db.get(), kBusyTimeoutMs);
        ValueMap read;
        std::vector<std::string> bad;
        bool fresh = false;
        if (Inspect(db.get(), fresh, read, bad)) continue;
        values = std::move(read);
        skipped = std::move(bad);
        return true;
    }
    return false;
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// Whether `header` (the first 32 bytes of a -wal file) is a write-ahead log header that
// SQLite would accept: magic, format, page size and the header's own checksum.
bool IsLogHeader(const std::array<unsigned char, 32>& header) {
    const std::uint32_t magic = BigEndian32(header.data());
    if (magic != 0x377f0682 && magic != 0x377f0683) return false;
    if (BigEndian32(header.data() + 4) != 3007000) return false;
    const std::uint32_t pageSize = BigEndian32(header.data() + 8);
    if (pageSize < 512 || pageSize > 65536 || !std::has_single_bit(pageSize)) return false;
    // The checksum's words are big-endian when the magic's low bit is set.
    const bool bigEndian = (magic & 1) != 0;
    const auto word = [&](int offset) {
        const std::uint32_t value = BigEndian32(header.data() + offset);
        return bigEndian ? value
                         : (value >> 24) | ((value >> 8) & 0xff00) | ((value << 8) & 0xff0000) |
                               (value << 24);
    };
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    for (int offset = 0; offset < 24; offset += 8) {
        s0 += word(offset) + s1;
        s1 += word(offset + 4) + s0;
    }
    return s0 == BigEndian32(header.data() + 24) && s1 == BigEndian32(header.data() + 28);
}

// A -wal file holding at least a header's worth of bytes that is no log: SQLite would discard
// it without a word.
bool IsGarbageLog(const fs::path& wal) {
    std::error_code error;
    if (!fs::is_regular_file(wal, error)) return false;
    const int fd = ::open(wal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    std::array<unsigned char, 32> header{};
    const ssize_t got = ::read(fd, header.data(), header.size());
    ::close(fd);
    return got == static_cast<ssize_t>(header.size()) && !IsLogHeader(header);
}

std::string JournalMode(sqlite3* db) {
    Statement statement;
    if (Prepare(db, "PRAGMA journal_mode", statement)) return "unknown";
    if (Sql().step(statement.get()) != SQLITE_ROW) return "unknown";
    return ColumnText(statement.get(), 0);
}

// Renames without ever replacing an existing file.
bool MoveNoReplace(const fs::path& from, const fs::path& to) {
    if (compat::RenameNoReplace(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot rename exclusively; we are the only writer of this folder.
    std::error_code error;
    if (fs::exists(to, error) || error) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    return fs::path(path.native() + suffix);
}

// Moves the unreadable store and its side files to `<path>.corrupt-<time>[-<n>]`, adding the
// side files moved to `movedSides`. On failure puts back what it moved and returns nullopt
// with `error` set.
std::optional<fs::path> SetAside(const fs::path& path, std::string& error,
                                 std::vector<std::string>& movedSides) {
    const std::string base = path.native() + ".corrupt-" + Timestamp();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const fs::path target(attempt == 1 ? base : base + "-" + std::to_string(attempt));
        std::error_code ignored;
        bool taken = fs::exists(target, ignored);
        for (const char* side : kSideFiles) taken = taken || fs::exists(WithSuffix(target, side));
        if (taken) continue;

        if (!MoveNoReplace(path, target)) {
            if (errno == EEXIST) continue;
            error = std::strerror(errno);
            return std::nullopt;
        }
        // The side files belong to the old contents: a fresh store must not replay its log.
        std::vector<std::string> moved;
        for (const char* side : kSideFiles) {
            const fs::path from = WithSuffix(path, side);
            if (!fs::exists(from, ignored)) continue;
            if (!MoveNoReplace(from, WithSuffix(target, side))) {
                error = from.native() + " cannot be moved: " + std::strerror(errno);
                for (const std::string& back : moved)
                    MoveNoReplace(WithSuffix(target, back), WithSuffix(path, back));
                MoveNoReplace(target, path);
                return std::nullopt;
            }
            moved.emplace_back(side);
        }
        SyncFolder(path.parent_path());
        movedSides = std::move(moved);
        return target;
    }
    error = "no free name next to it";
    return std::nullopt;
}

// Moves a garbage log to `<wal>.discarded-<time>[-<n>]`.
std::optional<fs::path> SetAsideLog(const fs::path& wal) {
    const std::string base = wal.native() + ".discarded-" + Timestamp();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const fs::path target(attempt == 1 ? base : base + "-" + std::to_string(attempt));
        if (MoveNoReplace(wal, target)) {
            SyncFolder(wal.parent_path());
            return target;
        }
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

fs::path HomeFolder() {
    if (const char* home = NonEmptyEnv("HOME")) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    return {};
}

// "prefs int CompleteLevel1=1 durable": the key, its type and value, and what became of the
// write: durable (on disk), unsaved (held for the run, saving is retried), memory (a store
// without a file) or unchanged (the same value again, already on disk: nothing to write).
[[gnu::cold]] void TraceWrite(std::string_view key, const Value& value, const char* outcome) {
    TraceSink* sink = Trace::To(TraceChannel::Prefs);
    if (!sink) return;
    if (const auto* number = std::get_if<std::int32_t>(&value))
        TraceText("int").Int(key, *number).Word(outcome).SendTo(*sink, TraceChannel::Prefs);
    else if (const auto* bits = std::get_if<FloatBits>(&value))
        TraceText("float").Float(key, compat::BitCast<float>(bits->bits)).Word(outcome)
            .SendTo(*sink, TraceChannel::Prefs);
    else
        TraceText("string").Field(key, std::get<std::string>(value)).Word(outcome)
            .SendTo(*sink, TraceChannel::Prefs);
}

constexpr const char* kMemoryOnly = "progress is kept in memory only this run";

// Names the rows that were skipped, one line each, the first few by name.
void ReportSkipped(const std::string& where, const std::vector<std::string>& skipped) {
    const int count = static_cast<int>(skipped.size());
    for (int i = 0; i < count && i < kNamedBadRows; ++i)
        Log::Warning(where + ": the entry " + skipped[static_cast<std::size_t>(i)] +
                     " is not one the game writes and was skipped.");
    if (count > kNamedBadRows)
        Log::Warning(where + ": " + std::to_string(count - kNamedBadRows) +
                     " more entries the game does not write were skipped.");
}

}  // namespace

class PreferenceStore::Impl {
public:
    Impl() = default;
    // A store that cannot be written: what it read, kept in memory.
    Impl(ValueMap values, fs::path path) : path_(std::move(path)) {
        connection_.values = std::move(values);
    }
    Impl(Connection connection, fs::path path)
        : connection_(std::move(connection)), path_(std::move(path)) {}
    ~Impl();

    static std::unique_ptr<Impl> Open(const fs::path& path);

    void Set(std::string_view key, Value value);
    void DeleteAll();
    bool Flush();

    template <typename T>
    std::optional<T> Get(std::string_view key) const {
        std::lock_guard lock(mutex_);
        const auto found = connection_.values.find(key);
        if (found == connection_.values.end()) return std::nullopt;
        if (const T* value = std::get_if<T>(&found->second)) return *value;
        return std::nullopt;
    }

    bool Has(std::string_view key) const {
        std::lock_guard lock(mutex_);
        return connection_.values.find(key) != connection_.values.end();
    }

    bool IsPersistent() const { return connection_.db != nullptr; }
    const fs::path& Path() const {
        static const fs::path none;
        return connection_.db ? path_ : none;
    }

private:
    using Clock = std::chrono::steady_clock;

    // Writes what is not yet on disk in one transaction. Unless `now`, waits out the backoff
    // after a busy failure. Returns true when nothing is left unsaved.
    bool Save(bool now, std::string_view latestKey);
    int Upsert(const std::string& key, const Value& value);
    void ReportFailure(int rc, const std::string& what);

    mutable std::mutex mutex_;
    Connection connection_;  // without a database the values live in memory only
    fs::path path_;
    // Keys whose value in memory is not yet on disk, and whether a DeleteAll is not either.
    std::set<std::string, std::less<>> unsaved_;
    bool unsavedDeleteAll_ = false;
    Clock::time_point retryAfter_{};
    std::chrono::milliseconds backoff_{0};
    std::string lastError_;
    std::set<int> reportedFailures_;
};

std::unique_ptr<PreferenceStore::Impl> PreferenceStore::Impl::Open(const fs::path& path) {
    if (path.empty()) {
        Log::Error(std::string("Preference store: no home folder is known, so progress cannot "
                               "be saved; ") +
                   kMemoryOnly + ".");
        return std::make_unique<Impl>();
    }
    const std::string where = "Preference store " + path.native();
    std::string noLibrary;
    if (!SqliteLibrary::Load(noLibrary)) {
        Log::Error(where + " cannot be opened (" + noLibrary + "), so progress cannot be saved; " +
                   kMemoryOnly + ".");
        return std::make_unique<Impl>();
    }

    // A log that is no log would be dropped by SQLite without a word; keep it and say so.
    const fs::path wal = WithSuffix(path, "-wal");
    if (IsGarbageLog(wal)) {
        if (const std::optional<fs::path> aside = SetAsideLog(wal))
            Log::Error(where + ": its log " + wal.native() + " is not a write-ahead log; it was "
                       "set aside as " + aside->native() + " and the store is read without it.");
    }

    Connection connection;
    std::vector<std::string> skipped;
    std::optional<Failure> failure = OpenFile(path, connection, skipped);
    if (failure && failure->problem == Problem::Unusable) {
        connection = {};
        ValueMap values;
        std::error_code error;
        const bool read = fs::is_regular_file(path, error) &&
                          ReadOnlyValues(path, values, skipped);
        Log::Error(where + " cannot be saved (" + failure->reason + "); " +
                   (read ? "its " + std::to_string(values.size()) + " saved values are read and "
                         : std::string()) +
                   kMemoryOnly + ".");
        ReportSkipped(where, skipped);
        return std::make_unique<Impl>(std::move(values), path);
    }
    if (failure) {
        connection = {};  // closes the file untouched
        skipped.clear();
        std::string error;
        std::vector<std::string> sides;
        const std::optional<fs::path> aside = SetAside(path, error, sides);
        if (!aside) {
            Log::Error(where + " cannot be read (" + failure->reason +
                       ") and cannot be set aside (" + error + "); it was left as it is, so " +
                       "progress cannot be saved; " + kMemoryOnly + ".");
            return std::make_unique<Impl>();
        }
        const std::string note = where + " cannot be read (" + failure->reason +
                                 "); it was set aside as " + aside->native();
        std::optional<Failure> again = OpenFile(path, connection, skipped);
        if (again) {
            Log::Error(note + ", but a fresh store cannot be created there (" + again->reason +
                       "), so progress cannot be saved; " + kMemoryOnly + ".");
        } else {
            Log::Error(note + " and a fresh store was started.");
        }
        for (const std::string& side : sides)
            Log::Error(where + ": its side file " + path.native() + side +
                       " was set aside with it as " + aside->native() + side + ".");
        if (again) return std::make_unique<Impl>();
    }
    ReportSkipped(where, skipped);
    if (const std::string mode = JournalMode(connection.db.get()); mode != "wal")
        Log::Warning(where + " cannot use write-ahead logging (journal mode is " + mode +
                     "); writes stay atomic and durable but are slower.");
    return std::make_unique<Impl>(std::move(connection), path);
}

PreferenceStore::Impl::~Impl() {
    if (!connection_.db || Flush()) return;
    std::string keys;
    int count = 0;
    for (const std::string& key : unsaved_) {
        if (count < kNamedBadRows) keys += (keys.empty() ? "" : ", ") + ShownName(key);
        ++count;
    }
    Log::Error("Preference store " + path_.native() + ": " + std::to_string(count) +
               " values could not be saved before the end of the run (" + lastError_ +
               ") and are lost: " + (unsavedDeleteAll_ ? "the deletion of every key" : "") +
               (unsavedDeleteAll_ && count ? ", " : "") + keys + ".");
}

void PreferenceStore::Impl::Set(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    ValueMap& values = connection_.values;
    const auto found = values.find(key);
    // Unchanged values cost no disk sync (a slider writes on every frame it moves).
    if (found != values.end() && found->second == value) {
        // The same value again writes nothing, but one held back earlier may be saved now.
        const bool held = Trace::To(TraceChannel::Prefs) && unsaved_.contains(key);
        if (!unsaved_.empty()) Save(false, key);
        if (Trace::To(TraceChannel::Prefs)) [[unlikely]]
            TraceWrite(key, value,
                       !held ? "unchanged" : unsaved_.contains(key) ? "unsaved" : "durable");
        return;
    }
    if (found != values.end())
        found->second = std::move(value);
    else
        values.emplace(std::string(key), std::move(value));
    if (!connection_.db) {
        if (Trace::To(TraceChannel::Prefs)) [[unlikely]]
            TraceWrite(key, values.find(key)->second, "memory");
        return;
    }
    if (!unsaved_.contains(key)) unsaved_.emplace(key);
    Save(false, key);
    if (Trace::To(TraceChannel::Prefs)) [[unlikely]]
        TraceWrite(key, values.find(key)->second, unsaved_.contains(key) ? "unsaved" : "durable");
}

void PreferenceStore::Impl::DeleteAll() {
    std::lock_guard lock(mutex_);
    connection_.values.clear();
    TraceSink* trace = Trace::To(TraceChannel::Prefs);
    if (!connection_.db) {
        if (trace) [[unlikely]]
            TraceText("clear").Word("memory").SendTo(*trace, TraceChannel::Prefs);
        return;
    }
    unsaved_.clear();
    unsavedDeleteAll_ = true;
    Save(false, {});
    if (trace) [[unlikely]]
        TraceText("clear").Word(unsavedDeleteAll_ ? "unsaved" : "durable")
            .SendTo(*trace, TraceChannel::Prefs);
}

bool PreferenceStore::Impl::Flush() {
    std::lock_guard lock(mutex_);
    return Save(true, {});
}

int PreferenceStore::Impl::Upsert(const std::string& key, const Value& value) {
    sqlite3_stmt* upsert = connection_.upsert.get();
    Sql().bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        Sql().bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
        Sql().bind_int64(upsert, 3, *number);
    } else if (const auto* bits = std::get_if<FloatBits>(&value)) {
        Sql().bind_text(upsert, 2, "float", -1, SQLITE_STATIC);
        Sql().bind_int64(upsert, 3, bits->bits);
    } else {
        const auto& text = std::get<std::string>(value);
        Sql().bind_text(upsert, 2, "string", -1, SQLITE_STATIC);
        Sql().bind_text64(upsert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    const int rc = Sql().step(upsert);
    Sql().reset(upsert);
    Sql().clear_bindings(upsert);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool PreferenceStore::Impl::Save(bool now, std::string_view latestKey) {
    if (!connection_.db) return false;
    if (unsaved_.empty() && !unsavedDeleteAll_) return true;
    if (!now && Clock::now() < retryAfter_) return false;

    sqlite3* db = connection_.db.get();
    // One value is one statement, atomic by itself; several go in one transaction.
    const bool batch = unsaved_.size() + (unsavedDeleteAll_ ? 1 : 0) > 1;
    int rc = batch ? Sql().exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
    if (rc == SQLITE_OK && unsavedDeleteAll_) {
        sqlite3_stmt* deleteAll = connection_.deleteAll.get();
        rc = Sql().step(deleteAll);
        Sql().reset(deleteAll);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    for (auto key = unsaved_.begin(); rc == SQLITE_OK && key != unsaved_.end(); ++key)
        rc = Upsert(*key, connection_.values.find(*key)->second);
    if (rc == SQLITE_OK && batch) rc = Sql().exec(db, "COMMIT", nullptr, nullptr, nullptr);

    if (rc == SQLITE_OK) {
        SyncPersistentStorage();
        // Writes held back earlier are durable now; the write that called is told by its own
        // line (DeleteAll's call is the one without a key that does not insist).
        if (TraceSink* trace = Trace::To(TraceChannel::Prefs)) [[unlikely]] {
            if (unsavedDeleteAll_ && (now || !latestKey.empty()))
                TraceText("saved").Word("clear").SendTo(*trace, TraceChannel::Prefs);
            for (const std::string& key : unsaved_)
                if (key != latestKey)
                    TraceText("saved").Value(key).SendTo(*trace, TraceChannel::Prefs);
        }
        const bool recovered = !reportedFailures_.empty();
        unsaved_.clear();
        unsavedDeleteAll_ = false;
        backoff_ = std::chrono::milliseconds(0);
        retryAfter_ = {};
        reportedFailures_.clear();
        if (recovered)
            Log::Info("Preference store " + path_.native() +
                      ": the values held back are saved now.");
        return true;
    }
    lastError_ = Sql().errmsg(db);
    if (!Sql().get_autocommit(db)) Sql().exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        backoff_ = std::min(kLongestBackoff, backoff_.count() ? backoff_ * 2 : kFirstBackoff);
        retryAfter_ = Clock::now() + backoff_;
    }
    const std::string what = latestKey.empty() || !unsaved_.contains(latestKey)
                                 ? std::to_string(unsaved_.size()) + " values"
                                 : ShownName(latestKey);
    ReportFailure(primary, "could not save " + what + " (" + lastError_ + ")");
    return false;
}

void PreferenceStore::Impl::ReportFailure(int rc, const std::string& what) {
    if (!reportedFailures_.insert(rc).second) return;
    Log::Error("Preference store " + path_.native() + ": " + what +
               "; the value is kept for this run and saving it is retried; further failures "
               "of this kind are not logged.");
}

PreferenceStore::PreferenceStore(const std::string& path) : impl_(Impl::Open(fs::path(path))) {}

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PreferenceStore PreferenceStore::InMemory() { return PreferenceStore(std::make_unique<Impl>()); }

PreferenceStore::~PreferenceStore() = default;
PreferenceStore::PreferenceStore(PreferenceStore&&) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&&) noexcept = default;

std::string PreferenceStore::DefaultPath() {
    if (const char* explicitPath = NonEmptyEnv("SEEKFIND_PREFS")) return explicitPath;
    // The XDG rules ignore a relative data folder.
    if (const char* data = NonEmptyEnv("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
        return (fs::path(data) / "seekfind" / "prefs.sqlite3").native();
    const fs::path home = HomeFolder();
    if (home.empty()) return {};
    return (home / ".local" / "share" / "seekfind" / "prefs.sqlite3").native();
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    if (impl_) impl_->Set(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (impl_) impl_->Set(key, FloatBits{compat::BitCast<std::uint32_t>(value)});
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (impl_) impl_->Set(key, std::string(value));
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    if (!impl_) return defaultValue;
    return impl_->Get<std::int32_t>(key).value_or(defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    if (!impl_) return defaultValue;
    if (const auto bits = impl_->Get<FloatBits>(key)) return compat::BitCast<float>(bits->bits);
    return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key,
                                       std::string_view defaultValue) const {
    if (!impl_) return std::string(defaultValue);
    if (auto text = impl_->Get<std::string>(key)) return std::move(*text);
    return std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const { return impl_ && impl_->Has(key); }

void PreferenceStore::DeleteAll() {
    if (impl_) impl_->DeleteAll();
}

bool PreferenceStore::Flush() { return impl_ && impl_->Flush(); }

bool PreferenceStore::IsPersistent() const { return impl_ && impl_->IsPersistent(); }

const std::string& PreferenceStore::Path() const {
    static const std::string none;
    return impl_ ? impl_->Path().native() : none;
}

}  // namespace engine
