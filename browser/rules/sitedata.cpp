/*
 * Readies the directories that hold saved log-ins and decides whether this run may use them. All
 * the work happens in the constructor, in a fixed order: directories, then the lock, then the
 * cookie store, so that the store is examined and renamed only while the lock is held. The steps
 * report through one shared problem code and path, and the first failure stops the rest. The
 * message methods later turn that outcome into text for the user.
 */
#include "browser/rules/sitedata.h"

#include "browser/rules/setaside.h"
#include "browser/rules/sqlitefile.h"

#include <glib.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace browser {

namespace {
constexpr const char* kLockName = "lock";
constexpr const char* kCookieStoreName = "cookies.sqlite";

std::string Join(const std::string& dir, const char* name) {
    return dir + G_DIR_SEPARATOR_S + name;
}
} // namespace

CSiteDataStore::CSiteDataStore(std::string dataDir, std::string cacheDir)
    : m_strDataDir(std::move(dataDir)), m_strCacheDir(std::move(cacheDir)) {
    // The data directory goes first; if it fails, the cache directory is not tried and the problem
    // path keeps naming the data directory.
    if (!MakePrivateDirectory(m_strDataDir) || !MakePrivateDirectory(m_strCacheDir))
        return;
    TakeLock();
    if (m_problem == CProblem::none)
        CheckCookieStore();
    // A lock taken before a later step failed is given up here, so a run that cannot use the store
    // does not keep another instance out.
    if (m_problem != CProblem::none)
        m_lock.Reset();
}

std::string CSiteDataStore::GetCookieStorePath() const {
    return Join(m_strDataDir, kCookieStoreName);
}

bool CSiteDataStore::MakePrivateDirectory(const std::string& dir) {
    struct stat st {};
    // Succeeds for an existing directory too, without changing its mode, which is why the mode is
    // tested next: 0755 & 0077 leaves 0055, so chmod is called, while 0700 leaves 0.
    const bool bMade = g_mkdir_with_parents(dir.c_str(), 0700) == 0;
    // Made by someone else with a looser mode: only this user may look in.
    if (!bMade || stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        ((st.st_mode & 0077) != 0 && chmod(dir.c_str(), 0700) != 0)) {
        m_problem = CProblem::noDirectory;
        m_strProblemPath = dir;
        return false;
    }
    return true;
}

void CSiteDataStore::TakeLock() {
    const std::string path = Join(m_strDataDir, kLockName);
    // The file may remain from an earlier run; only the flock on it counts, not its existence.
    // Close-on-exec keeps programs started from here from inheriting the descriptor and holding
    // the lock on.
    m_lock.Reset(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!m_lock.IsValid()) {
        m_problem = CProblem::noDirectory;
        m_strProblemPath = m_strDataDir;
        return;
    }
    // The lock goes with the process, however it ends.
    int result;
    do {
        result = flock(m_lock.Get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        m_problem = errno == EWOULDBLOCK ? CProblem::inUse : CProblem::noDirectory;
        m_strProblemPath = m_strDataDir;
    }
}

void CSiteDataStore::CheckCookieStore() {
    const std::string path = GetCookieStorePath();
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) { // none yet: the engine makes it
            m_problem = CProblem::storeUnreadable;
            m_strProblemPath = path;
        }
        return;
    }
    // Followed, a link would have the engine keep log-ins wherever it
    // points (and make a store there when it points nowhere).
    if (S_ISLNK(st.st_mode)) {
        m_problem = CProblem::storeIsLink;
        m_strProblemPath = path;
        return;
    }
    // Not blocking: a pipe in its place must not stop the start.
    CUniqueFd store(open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!store.IsValid() || fstat(store.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        m_problem = CProblem::storeUnreadable;
        m_strProblemPath = path;
        return;
    }
    // Closed before SQLite opens the file: closing any descriptor of a file drops the process's
    // POSIX locks on it, SQLite's included.
    store.Reset();
    switch (CheckSqliteFile(path)) {
    case CSqliteFileCheck::whole:
        break;
    case CSqliteFileCheck::damaged:
        // When the rename succeeds the problem stays none, so the object remains usable and keeps
        // its lock.
        SetAside(path);
        break;
    case CSqliteFileCheck::unreadable:
        m_problem = CProblem::storeUnreadable;
        m_strProblemPath = path;
        break;
    }
}

void CSiteDataStore::SetAside(const std::string& path) {
    m_strSetAsidePath = SetAsideFile(path, kSqliteJournalSuffixes);
    if (m_strSetAsidePath.empty()) {
        m_problem = CProblem::storeCorrupt;
        m_strProblemPath = path;
    }
}

std::string CSiteDataStore::GetSetAsideMessage() const {
    if (m_strSetAsidePath.empty() || m_problem != CProblem::none)
        return "";
    return "保存登录信息的文件已损坏，已改名为 " + m_strSetAsidePath +
           " 保留。之前保存的登录信息无法使用，需要重新登录；从现在起新的登录信息会照常保存。";
}

std::string CSiteDataStore::GetProblemMessage() const {
    std::string reason;
    switch (m_problem) {
    case CProblem::none:
        return "";
    case CProblem::noDirectory:
        reason = "无法使用目录 " + m_strProblemPath;
        break;
    case CProblem::inUse:
        reason = "另一个正在运行的 Trelvane 正在使用它们";
        break;
    case CProblem::storeUnreadable:
        reason = "无法读写文件 " + m_strProblemPath;
        break;
    case CProblem::storeCorrupt:
        reason = "文件 " + m_strProblemPath + " 已损坏";
        break;
    case CProblem::storeIsLink:
        reason = "文件 " + m_strProblemPath + " 是一个符号链接";
        break;
    }
    // The reason lands inside the brackets, so each one above is a clause without closing
    // punctuation.
    return "无法使用保存的登录信息（" + reason + "），本次的登录信息将不会被保存。";
}

} // namespace browser
