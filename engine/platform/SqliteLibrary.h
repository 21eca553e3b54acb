#pragma once

#include <sqlite3.h>

#include <string>

namespace engine {

// The SQLite functions the preference store calls, mapped the first time a store on disk is
// opened: a run that keeps its preferences in memory (headless, the tests) never loads the
// library. Where nothing is loaded at run time (the web), SQLite is linked in and this is a
// table of its functions.
struct SqliteLibrary {
#define SF_SQLITE_FUNCTIONS(X)                                                                \
    X(bind_int64) X(bind_text) X(bind_text64) X(busy_timeout) X(clear_bindings) X(close_v2)   \
    X(column_bytes) X(column_int64) X(column_text) X(column_type) X(db_config) X(db_readonly) \
    X(errcode) X(errmsg) X(errstr) X(exec) X(finalize) X(get_autocommit) X(open_v2)           \
    X(prepare_v3) X(reset) X(step)
#define SF_SQLITE_MEMBER(name) decltype(&::sqlite3_##name) name = nullptr;
    SF_SQLITE_FUNCTIONS(SF_SQLITE_MEMBER)
#undef SF_SQLITE_MEMBER

    // The library, loaded on the first call (any thread). Null, with the reason, when it
    // cannot be; later calls give the same answer.
    static const SqliteLibrary* Load(std::string& why);
    // The library once Load has succeeded; only code that runs on an open store calls it.
    static const SqliteLibrary& Loaded();
};

}  // namespace engine
