#include "browser/rules/sitedata.h"

#include "framework/core/gptr.h"

#include <glib.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace browser {

namespace {
constexpr const char* kLockName = "lock";
constexpr const char* kCookieStoreName = "cookies.sqlite";
// The files SQLite keeps beside a database while it changes it.
constexpr const char* kJournalSuffixes[] = {"-journal", "-wal", "-shm"};
// How long the check waits for a lock another process holds on the store
// (a network process of an instance that is ending, say).
constexpr int kBusyTimeoutMs = 2000;

std::string Join(const std::string& dir, const char* name) {
    return dir + G_DIR_SEPARATOR_S + name;
}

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

enum class CStoreCheck { whole, damaged, unreadable };

CStoreCheck FromResult(int result) {
    switch (result & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return CStoreCheck::damaged;
    case SQLITE_READONLY:
        // A journal left by a run that ended mid-write, which only a
        // writer may roll back: the engine's own SQLite does.
        return CStoreCheck::whole;
    default:
        return CStoreCheck::unreadable;
    }
}

// SQLite's own quick check of every page and index, on a read-only
// connection that never creates the file.
CStoreCheck CheckDatabase(const std::string& path) {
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
    return bWhole ? CStoreCheck::whole : CStoreCheck::damaged;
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

CSiteDataStore::CSiteDataStore(std::string dataDir, std::string cacheDir)
    : m_strDataDir(std::move(dataDir)), m_strCacheDir(std::move(cacheDir)) {
    if (!MakePrivateDirectory(m_strDataDir) || !MakePrivateDirectory(m_strCacheDir))
        return;
    TakeLock();
    if (m_problem == Problem::none)
        CheckCookieStore();
    if (m_problem != Problem::none)
        m_lock.Reset();
}

std::string CSiteDataStore::GetCookieStorePath() const {
    return Join(m_strDataDir, kCookieStoreName);
}

bool CSiteDataStore::MakePrivateDirectory(const std::string& dir) {
    struct stat st {};
    const bool bMade = g_mkdir_with_parents(dir.c_str(), 0700) == 0;
    // Made by someone else with a looser mode: only this user may look in.
    if (!bMade || stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        ((st.st_mode & 0077) != 0 && chmod(dir.c_str(), 0700) != 0)) {
        m_problem = Problem::noDirectory;
        m_strProblemPath = dir;
        return false;
    }
    return true;
}

void CSiteDataStore::TakeLock() {
    const std::string path = Join(m_strDataDir, kLockName);
    m_lock.Reset(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!m_lock.IsValid()) {
        m_problem = Problem::noDirectory;
        m_strProblemPath = m_strDataDir;
        return;
    }
    // The lock goes with the process, however it ends.
    int result;
    do {
        result = flock(m_lock.Get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        m_problem = errno == EWOULDBLOCK ? Problem::inUse : Problem::noDirectory;
        m_strProblemPath = m_strDataDir;
    }
}

void CSiteDataStore::CheckCookieStore() {
    const std::string path = GetCookieStorePath();
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) { // none yet: the engine makes it
            m_problem = Problem::storeUnreadable;
            m_strProblemPath = path;
        }
        return;
    }
    // Followed, a link would have the engine keep log-ins wherever it
    // points (and make a store there when it points nowhere).
    if (S_ISLNK(st.st_mode)) {
        m_problem = Problem::storeIsLink;
        m_strProblemPath = path;
        return;
    }
    // Not blocking: a pipe in its place must not stop the start.
    CUniqueFd store(open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!store.IsValid() || fstat(store.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        m_problem = Problem::storeUnreadable;
        m_strProblemPath = path;
        return;
    }
    store.Reset();
    switch (CheckDatabase(path)) {
    case CStoreCheck::whole:
        break;
    case CStoreCheck::damaged:
        SetAside(path);
        break;
    case CStoreCheck::unreadable:
        m_problem = Problem::storeUnreadable;
        m_strProblemPath = path;
        break;
    }
}

void CSiteDataStore::SetAside(const std::string& path) {
    CGDateTimePtr now(g_date_time_new_now_local());
    CGCharPtr stamp(g_date_time_format(now.get(), "%Y%m%d-%H%M%S"));
    const std::string base = path + ".damaged-" + stamp.get();
    // The first free name: one set aside earlier is never replaced.
    std::string target;
    for (int n = 0; n < 100 && target.empty(); ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        const int err = MoveNoReplace(path, name);
        if (err == 0)
            target = name;
        else if (err != EEXIST)
            break;
    }
    if (target.empty()) {
        m_problem = Problem::storeCorrupt;
        m_strProblemPath = path;
        return;
    }
    m_strSetAsidePath = target;
    // Its journals go along: left beside the fresh store, SQLite would
    // apply them to it.
    for (const char* suffix : kJournalSuffixes) {
        const std::string journal = path + suffix;
        struct stat st {};
        if (lstat(journal.c_str(), &st) != 0)
            continue;
        if (MoveNoReplace(journal, target + suffix) != 0) {
            m_problem = Problem::storeCorrupt;
            m_strProblemPath = path;
            return;
        }
    }
}

std::string CSiteDataStore::GetSetAsideMessage() const {
    if (m_strSetAsidePath.empty() || m_problem != Problem::none)
        return "";
    return "保存登录信息的文件已损坏，已改名为 " + m_strSetAsidePath +
           " 保留。之前保存的登录信息无法使用，需要重新登录；从现在起新的登录信息会照常保存。";
}

std::string CSiteDataStore::GetProblemMessage() const {
    std::string reason;
    switch (m_problem) {
    case Problem::none:
        return "";
    case Problem::noDirectory:
        reason = "无法使用目录 " + m_strProblemPath;
        break;
    case Problem::inUse:
        reason = "另一个正在运行的 Trelvane 正在使用它们";
        break;
    case Problem::storeUnreadable:
        reason = "无法读写文件 " + m_strProblemPath;
        break;
    case Problem::storeCorrupt:
        reason = "文件 " + m_strProblemPath + " 已损坏";
        break;
    case Problem::storeIsLink:
        reason = "文件 " + m_strProblemPath + " 是一个符号链接";
        break;
    }
    return "无法使用保存的登录信息（" + reason + "），本次的登录信息将不会被保存。";
}

} // namespace browser
