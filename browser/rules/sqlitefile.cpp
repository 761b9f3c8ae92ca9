#include "browser/rules/sqlitefile.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>

namespace browser {

namespace {
// How long the check waits for a lock another process holds on the file
// (a network process of an instance that is ending, say).
constexpr int kBusyTimeoutMs = 2000;

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

CSqliteFileCheck FromResult(int result) {
    switch (result & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return CSqliteFileCheck::damaged;
    case SQLITE_READONLY:
        // A journal left by a run that ended mid-write, which only a
        // writer may roll back: the next writer does.
        return CSqliteFileCheck::whole;
    default:
        return CSqliteFileCheck::unreadable;
    }
}

} // namespace

CSqliteFileCheck CheckSqliteFile(const std::string& path) {
    sqlite3* pDb = nullptr;
    int result =
        sqlite3_open_v2(path.c_str(), &pDb, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    std::unique_ptr<sqlite3, SqliteCloser> db(pDb);
    if (result != SQLITE_OK)
        return FromResult(result);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    sqlite3_stmt* pStatement = nullptr;
    result = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &pStatement, nullptr);
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement(pStatement);
    if (result != SQLITE_OK)
        return FromResult(result);
    // One row "ok" for a whole database, otherwise a row per fault.
    bool bWhole = true;
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement.get(), 0);
        if (!text || std::strcmp(reinterpret_cast<const char*>(text), "ok") != 0)
            bWhole = false;
    }
    if (result != SQLITE_DONE)
        return FromResult(result);
    return bWhole ? CSqliteFileCheck::whole : CSqliteFileCheck::damaged;
}

} // namespace browser
