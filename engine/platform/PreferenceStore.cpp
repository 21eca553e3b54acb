#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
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

// Marks a database as one of our stores ("SFPS"), so that another program's database found at
// our path is recognised as foreign instead of being taken for an empty store.
constexpr std::int32_t kApplicationId = 0x53465053;
constexpr int kSchemaVersion = 1;
// Only another process holding the file makes SQLite wait; better a short stall than a
// lost write.
constexpr int kBusyTimeoutMs = 1000;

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
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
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
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT: return {Problem::Unreadable, std::move(text)};
        default: return {Problem::Unusable, std::move(text)};
    }
}

std::optional<Failure> Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    if (rc != SQLITE_OK) return FromSqlite(db, rc);
    return std::nullopt;
}

std::optional<Failure> QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    Statement statement;
    if (auto failure = Prepare(db, sql, statement)) return failure;
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return FromSqlite(db, rc);
    out = sqlite3_column_int64(statement.get(), 0);
    return std::nullopt;
}

std::optional<Failure> Exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FromSqlite(db, rc);
    return std::nullopt;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// Reads columns (kind, value) starting at `first`; nullopt when the pair is not one we write.
std::optional<Value> ReadValue(sqlite3_stmt* statement, int first) {
    if (sqlite3_column_type(statement, first) != SQLITE_TEXT) return std::nullopt;
    const std::string kind = ColumnText(statement, first);
    const int valueType = sqlite3_column_type(statement, first + 1);
    if (kind == "string" && valueType == SQLITE_TEXT) return ColumnText(statement, first + 1);
    if (valueType != SQLITE_INTEGER) return std::nullopt;
    const std::int64_t number = sqlite3_column_int64(statement, first + 1);
    if (kind == "int" && number >= INT32_MIN && number <= INT32_MAX)
        return static_cast<std::int32_t>(number);
    if (kind == "float" && number >= 0 && number <= UINT32_MAX)
        return FloatBits{static_cast<std::uint32_t>(number)};
    return std::nullopt;
}

std::optional<Failure> LoadValues(sqlite3* db, ValueMap& values) {
    Statement select;
    if (auto failure = Prepare(db, "SELECT name, kind, value FROM prefs", select)) {
        // A missing table or column is someone else's layout, not a passing trouble.
        if ((sqlite3_errcode(db) & 0xff) == SQLITE_ERROR)
            return Failure{Problem::Unreadable, "its table does not match: " + failure->reason};
        return failure;
    }
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        // Asked before reading: reading a column may convert it.
        const bool textName = sqlite3_column_type(select.get(), 0) == SQLITE_TEXT;
        std::string name = ColumnText(select.get(), 0);
        auto value = ReadValue(select.get(), 1);
        if (!textName || !value)
            return Failure{Problem::Unreadable, "the entry \"" + name + "\" is not valid"};
        values.emplace(std::move(name), std::move(*value));
    }
    if (rc != SQLITE_DONE) return FromSqlite(db, rc);
    return std::nullopt;
}

// Decides whether the open database is a store of ours (filling `values`) or a fresh file.
std::optional<Failure> Inspect(sqlite3* db, bool& fresh, ValueMap& values) {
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

    Statement check;
    if (auto failure = Prepare(db, "PRAGMA quick_check(1)", check)) return failure;
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return FromSqlite(db, rc);
    const std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") return Failure{Problem::Unreadable, "it is damaged: " + verdict};

    return LoadValues(db, values);
}

std::optional<Failure> CreateSchema(sqlite3* db) {
    const std::string sql = "BEGIN IMMEDIATE;" + std::string(kCreateSchema) +
                            "PRAGMA application_id = " + std::to_string(kApplicationId) +
                            ";PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                            ";COMMIT;";
    if (auto failure = Exec(db, sql.c_str())) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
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
std::optional<Failure> OpenFile(const fs::path& path, Connection& connection) {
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
    const int rc = sqlite3_open_v2(path.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                       SQLITE_OPEN_EXRESCODE,
                                   nullptr);
    connection.db.reset(raw);
    sqlite3* db = connection.db.get();
    if (rc != SQLITE_OK) return FromSqlite(db, rc);

    // Until the file is known to be ours, closing it must not checkpoint into it: a file that
    // gets set aside keeps its bytes as they were.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    bool fresh = false;
    if (auto failure = Inspect(db, fresh, connection.values)) return failure;

    // WAL: a commit is one append to the log. FULL: that append is synced before the commit
    // returns, so an acknowledged write survives a crash.
    if (auto failure = Exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL"))
        return failure;
    if (fresh) {
        if (auto failure = CreateSchema(db)) return failure;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return PrepareStatements(connection);
}

std::string JournalMode(sqlite3* db) {
    Statement statement;
    if (Prepare(db, "PRAGMA journal_mode", statement)) return "unknown";
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return "unknown";
    return ColumnText(statement.get(), 0);
}

// Renames without ever replacing an existing file.
bool MoveNoReplace(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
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

// Moves the unreadable store and its side files to `<path>.corrupt-<time>[-<n>]`. On failure
// puts back what it moved and returns nullopt with `error` set.
std::optional<fs::path> SetAside(const fs::path& path, std::string& error) {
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
        return target;
    }
    error = "no free name next to it";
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
// write (durable, memory when the store is not on disk, unchanged, failed).
[[gnu::cold]] void TraceWrite(std::string_view key, const Value& value, const char* outcome) {
    TraceSink* sink = Trace::To(TraceChannel::Prefs);
    if (!sink) return;
    if (const auto* number = std::get_if<std::int32_t>(&value))
        TraceText("int").Int(key, *number).Word(outcome).SendTo(*sink, TraceChannel::Prefs);
    else if (const auto* bits = std::get_if<FloatBits>(&value))
        TraceText("float").Float(key, std::bit_cast<float>(bits->bits)).Word(outcome)
            .SendTo(*sink, TraceChannel::Prefs);
    else
        TraceText("string").Field(key, std::get<std::string>(value)).Word(outcome)
            .SendTo(*sink, TraceChannel::Prefs);
}

constexpr const char* kMemoryOnly =
    "preferences are kept in memory only and will not be saved this run";

}  // namespace

class PreferenceStore::Impl {
public:
    Impl() = default;
    Impl(Connection connection, fs::path path)
        : connection_(std::move(connection)), path_(std::move(path)) {}

    static std::unique_ptr<Impl> Open(const fs::path& path);

    // Returns the text to log when the write failed and this kind of failure is new.
    std::optional<std::string> Set(std::string_view key, Value value);
    std::optional<std::string> DeleteAll();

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
    const fs::path& Path() const { return path_; }

private:
    void Reload(std::string_view key);
    std::optional<std::string> Failed(int rc, const std::string& what);

    mutable std::mutex mutex_;
    Connection connection_;  // without a database the values live in memory only
    fs::path path_;
    std::set<int> reportedFailures_;
};

std::unique_ptr<PreferenceStore::Impl> PreferenceStore::Impl::Open(const fs::path& path) {
    if (path.empty()) {
        Log::Error(std::string("Preference store: no home folder is known, so ") +
                   kMemoryOnly + ".");
        return std::make_unique<Impl>();
    }
    const std::string where = "Preference store " + path.native();

    Connection connection;
    std::optional<Failure> failure = OpenFile(path, connection);
    if (failure && failure->problem == Problem::Unusable) {
        Log::Error(where + " cannot be used (" + failure->reason + "); " + kMemoryOnly + ".");
        return std::make_unique<Impl>();
    }
    std::string note;
    if (failure) {
        connection = {};  // closes the file untouched
        std::string error;
        const std::optional<fs::path> aside = SetAside(path, error);
        if (!aside) {
            Log::Error(where + " cannot be read (" + failure->reason +
                       ") and cannot be set aside (" + error + "); it was left as it is and " +
                       kMemoryOnly + ".");
            return std::make_unique<Impl>();
        }
        note = where + " cannot be read (" + failure->reason + "); it was set aside as " +
               aside->native();
        if (auto again = OpenFile(path, connection)) {
            Log::Error(note + ", but a fresh store cannot be created there (" + again->reason +
                       "); " + kMemoryOnly + ".");
            return std::make_unique<Impl>();
        }
        Log::Error(note + " and a fresh store was started.");
    }
    if (const std::string mode = JournalMode(connection.db.get()); mode != "wal")
        Log::Warning(where + " cannot use write-ahead logging (journal mode is " + mode +
                     "); writes stay atomic and durable but are slower.");
    return std::make_unique<Impl>(std::move(connection), path);
}

std::optional<std::string> PreferenceStore::Impl::Set(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    ValueMap& values = connection_.values;
    const auto found = values.find(key);
    // Unchanged values cost no disk sync (a slider writes on every frame it moves).
    if (found != values.end() && found->second == value) {
        if (Trace::To(TraceChannel::Prefs)) [[unlikely]] TraceWrite(key, value, "unchanged");
        return std::nullopt;
    }

    if (connection_.db) {
        sqlite3_stmt* upsert = connection_.upsert.get();
        sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int64(upsert, 3, *number);
        } else if (const auto* bits = std::get_if<FloatBits>(&value)) {
            sqlite3_bind_text(upsert, 2, "float", -1, SQLITE_STATIC);
            sqlite3_bind_int64(upsert, 3, bits->bits);
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_text(upsert, 2, "string", -1, SQLITE_STATIC);
            sqlite3_bind_text64(upsert, 3, text.data(), text.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
        }
        const int rc = sqlite3_step(upsert);
        const std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(connection_.db.get());
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        if (rc != SQLITE_DONE) {
            Reload(key);
            if (Trace::To(TraceChannel::Prefs)) [[unlikely]] TraceWrite(key, value, "failed");
            return Failed(rc, "could not save \"" + std::string(key) + "\" (" + error + ")");
        }
    }
    if (Trace::To(TraceChannel::Prefs)) [[unlikely]]
        TraceWrite(key, value, connection_.db ? "durable" : "memory");
    if (found != values.end())
        found->second = std::move(value);
    else
        values.emplace(std::string(key), std::move(value));
    return std::nullopt;
}

std::optional<std::string> PreferenceStore::Impl::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (connection_.db) {
        sqlite3_stmt* deleteAll = connection_.deleteAll.get();
        const int rc = sqlite3_step(deleteAll);
        const std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(connection_.db.get());
        sqlite3_reset(deleteAll);
        // The statement is one transaction: on failure nothing was deleted.
        if (rc != SQLITE_DONE) {
            if (TraceSink* trace = Trace::To(TraceChannel::Prefs)) [[unlikely]]
                TraceText("clear").Word("failed").SendTo(*trace, TraceChannel::Prefs);
            return Failed(rc, "could not delete its keys (" + error + ")");
        }
    }
    if (TraceSink* trace = Trace::To(TraceChannel::Prefs)) [[unlikely]]
        TraceText("clear").Word(connection_.db ? "durable" : "memory")
            .SendTo(*trace, TraceChannel::Prefs);
    connection_.values.clear();
    return std::nullopt;
}

// After a failed write, takes the key's value from the disk again: the failure may have come
// after the commit reached the log, and what we hold must match what the next run reads.
void PreferenceStore::Impl::Reload(std::string_view key) {
    sqlite3_stmt* select = connection_.selectOne.get();
    sqlite3_bind_text64(select, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) {
        if (std::optional<Value> value = ReadValue(select, 0))
            connection_.values.insert_or_assign(std::string(key), std::move(*value));
    } else if (rc == SQLITE_DONE) {
        const auto found = connection_.values.find(key);
        if (found != connection_.values.end()) connection_.values.erase(found);
    }
    // If even the read fails, the write was rolled back and the old value stands.
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
}

std::optional<std::string> PreferenceStore::Impl::Failed(int rc, const std::string& what) {
    if (!reportedFailures_.insert(rc).second) return std::nullopt;
    return "Preference store " + path_.native() + ": " + what +
           "; further failures of this kind are not logged.";
}

PreferenceStore::PreferenceStore(const fs::path& path) : impl_(Impl::Open(path)) {}

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PreferenceStore PreferenceStore::InMemory() { return PreferenceStore(std::make_unique<Impl>()); }

PreferenceStore::~PreferenceStore() = default;
PreferenceStore::PreferenceStore(PreferenceStore&&) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&&) noexcept = default;

fs::path PreferenceStore::DefaultPath() {
    if (const char* explicitPath = NonEmptyEnv("SEEKFIND_PREFS")) return explicitPath;
    // The XDG rules ignore a relative data folder.
    if (const char* data = NonEmptyEnv("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
        return fs::path(data) / "seekfind" / "prefs.sqlite3";
    const fs::path home = HomeFolder();
    if (home.empty()) return {};
    return home / ".local" / "share" / "seekfind" / "prefs.sqlite3";
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    if (!impl_) return;
    if (auto message = impl_->Set(key, value)) Log::Error(*message);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!impl_) return;
    if (auto message = impl_->Set(key, FloatBits{std::bit_cast<std::uint32_t>(value)}))
        Log::Error(*message);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!impl_) return;
    if (auto message = impl_->Set(key, std::string(value))) Log::Error(*message);
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    if (!impl_) return defaultValue;
    return impl_->Get<std::int32_t>(key).value_or(defaultValue);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    if (!impl_) return defaultValue;
    if (const auto bits = impl_->Get<FloatBits>(key)) return std::bit_cast<float>(bits->bits);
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
    if (!impl_) return;
    if (auto message = impl_->DeleteAll()) Log::Error(*message);
}

bool PreferenceStore::IsPersistent() const { return impl_ && impl_->IsPersistent(); }

const fs::path& PreferenceStore::Path() const {
    static const fs::path none;
    return impl_ ? impl_->Path() : none;
}

}  // namespace engine
