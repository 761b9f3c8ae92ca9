// The directories where the web engine keeps what sites store (cookies,
// local storage, caches), and the lock that gives them to one running
// instance at a time. A damaged cookie store is set aside under a new name
// (never deleted) so the engine starts a fresh one.
#pragma once

#include "framework/core/uniquefd.h"

#include <string>

namespace browser {

class CSiteDataStore {
public:
    enum class CProblem {
        none,
        noDirectory,     // a directory cannot be made, tightened or written
        inUse,           // another running instance holds the lock
        storeUnreadable, // the cookie store cannot be opened for reading and writing
        storeCorrupt,    // the cookie store is damaged and could not be set aside
        storeIsLink,     // the cookie store is a symbolic link
    };

    // Makes both directories (mode 0700, tightened when looser), takes the
    // lock in the data directory and checks the cookie store with SQLite's
    // own quick check (read-only, never creating it). A damaged store is
    // renamed to "cookies.sqlite.damaged-<date>", its journal files along,
    // and the engine makes a new one. The lock lasts as long as the object,
    // and only while there is no problem.
    CSiteDataStore(std::string dataDir, std::string cacheDir);

    CProblem GetProblem() const { return m_problem; }
    bool IsUsable() const { return m_problem == CProblem::none; }
    const std::string& GetDataDir() const { return m_strDataDir; }
    const std::string& GetCacheDir() const { return m_strCacheDir; }
    std::string GetCookieStorePath() const;
    // For the user: why saved log-ins cannot be used this time ("" when
    // they can).
    std::string GetProblemMessage() const;
    // Where a damaged store was set aside this time ("" when it was not).
    const std::string& GetSetAsidePath() const { return m_strSetAsidePath; }
    // For the user: that the damaged store was set aside and where ("" when
    // it was not).
    std::string GetSetAsideMessage() const;

private:
    bool MakePrivateDirectory(const std::string& dir);
    void TakeLock();
    void CheckCookieStore();
    void SetAside(const std::string& path);

    std::string m_strDataDir;
    std::string m_strCacheDir;
    CUniqueFd m_lock;
    CProblem m_problem = CProblem::none;
    std::string m_strProblemPath;
    std::string m_strSetAsidePath;
};

} // namespace browser
