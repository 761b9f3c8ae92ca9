#include "browser/rules/sqlitefile.h"

#include "framework/core/gptr.h"

#include <glib.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace browser {

namespace {
// The files SQLite keeps beside a database while it changes it.
constexpr const char* kJournalSuffixes[] = {"-journal", "-wal", "-shm"};
// How long the check waits for a lock another process holds on the file
// (a network process of an instance that is ending, say).
constexpr int kBusyTimeoutMs = 2000;

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
struct DateTimeUnref {
    void operator()(GDateTime* p) const { g_date_time_unref(p); }
};
using CGDateTimePtr = std::unique_ptr<GDateTime, DateTimeUnref>;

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

// Renames without replacing: 0, or the errno (EEXIST when to is taken).
int MoveNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without it: a link to the new name, then the old one goes.
    if (link(from.c_str(), to.c_str()) != 0)
        return errno;
    unlink(from.c_str());
    return 0;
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

std::string SetAsideDamagedFile(const std::string& path) {
    CGDateTimePtr now(g_date_time_new_now_local());
    CGCharPtr stamp(g_date_time_format(now.get(), "%Y%m%d-%H%M%S"));
    const std::string base = path + ".damaged-" + stamp.get();
    std::string target;
    for (int n = 0; n < 100 && target.empty(); ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        const int err = MoveNoReplace(path, name);
        if (err == 0)
            target = name;
        else if (err != EEXIST)
            break;
    }
    if (target.empty())
        return "";
    for (const char* suffix : kJournalSuffixes) {
        const std::string journal = path + suffix;
        struct stat st {};
        if (lstat(journal.c_str(), &st) != 0)
            continue;
        if (MoveNoReplace(journal, target + suffix) != 0)
            return "";
    }
    return target;
}

} // namespace browser
