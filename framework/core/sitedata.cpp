#include "sitedata.h"

#include <glib.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* kLockName = "lock";
constexpr const char* kCookieStoreName = "cookies.sqlite";
// Every SQLite database file begins with these 16 bytes.
constexpr char kSqliteHeader[16] = "SQLite format 3";

std::string Join(const std::string& dir, const char* name) {
    return dir + G_DIR_SEPARATOR_S + name;
}
} // namespace

CSiteDataStore::CSiteDataStore(std::string dataDir, std::string cacheDir)
    : m_strDataDir(std::move(dataDir)), m_strCacheDir(std::move(cacheDir)) {
    if (!MakePrivateDirectory(m_strDataDir) || !MakePrivateDirectory(m_strCacheDir))
        return;
    TakeLock();
    if (m_problem == Problem::None)
        CheckCookieStore();
    if (m_problem != Problem::None)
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
        m_problem = Problem::NoDirectory;
        m_strProblemPath = dir;
        return false;
    }
    return true;
}

void CSiteDataStore::TakeLock() {
    const std::string path = Join(m_strDataDir, kLockName);
    m_lock.Reset(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!m_lock.IsValid()) {
        m_problem = Problem::NoDirectory;
        m_strProblemPath = m_strDataDir;
        return;
    }
    // The lock goes with the process, however it ends.
    int result;
    do {
        result = flock(m_lock.Get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        m_problem = errno == EWOULDBLOCK ? Problem::InUse : Problem::NoDirectory;
        m_strProblemPath = m_strDataDir;
    }
}

void CSiteDataStore::CheckCookieStore() {
    const std::string path = GetCookieStorePath();
    // Not blocking: a pipe in its place must not stop the start.
    CUniqueFd store(open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (!store.IsValid() || fstat(store.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (store.IsValid() || errno != ENOENT) { // none yet: the engine makes it
            m_problem = Problem::StoreUnreadable;
            m_strProblemPath = path;
        }
        return;
    }
    std::array<char, sizeof kSqliteHeader> header{};
    size_t nRead = 0;
    while (nRead < header.size()) {
        const ssize_t n = read(store.Get(), header.data() + nRead, header.size() - nRead);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_problem = Problem::StoreUnreadable;
            m_strProblemPath = path;
            return;
        }
        if (n == 0)
            break;
        nRead += static_cast<size_t>(n);
    }
    // An empty file is an empty database to SQLite.
    if (nRead != 0 &&
        (nRead < header.size() || std::memcmp(header.data(), kSqliteHeader, header.size()) != 0)) {
        m_problem = Problem::StoreCorrupt;
        m_strProblemPath = path;
    }
}

std::string CSiteDataStore::GetProblemMessage() const {
    std::string reason;
    switch (m_problem) {
    case Problem::None:
        return "";
    case Problem::NoDirectory:
        reason = "无法使用目录 " + m_strProblemPath;
        break;
    case Problem::InUse:
        reason = "另一个正在运行的 Trelvane 正在使用它们";
        break;
    case Problem::StoreUnreadable:
        reason = "无法读写文件 " + m_strProblemPath;
        break;
    case Problem::StoreCorrupt:
        reason = "文件 " + m_strProblemPath + " 已损坏";
        break;
    }
    return "无法使用保存的登录信息（" + reason + "），本次的登录信息将不会被保存。";
}
