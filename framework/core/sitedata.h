// The directories where the web engine keeps what sites store (cookies,
// local storage, caches), and the lock that gives them to one running
// instance at a time.
#pragma once

#include "uniquefd.h"

#include <string>

class CSiteDataStore {
public:
    enum class Problem {
        None,
        NoDirectory,     // a directory cannot be made, tightened or written
        InUse,           // another running instance holds the lock
        StoreUnreadable, // the cookie store cannot be opened for reading and writing
        StoreCorrupt,    // the cookie store is not a database
    };

    // Makes both directories (mode 0700, tightened when looser), takes the
    // lock in the data directory and checks the cookie store, which is
    // never changed here. The lock lasts as long as the object, and only
    // while there is no problem.
    CSiteDataStore(std::string dataDir, std::string cacheDir);

    Problem GetProblem() const { return m_problem; }
    bool IsUsable() const { return m_problem == Problem::None; }
    const std::string& GetDataDir() const { return m_strDataDir; }
    const std::string& GetCacheDir() const { return m_strCacheDir; }
    std::string GetCookieStorePath() const;
    // For the user: why saved log-ins cannot be used this time ("" when
    // they can).
    std::string GetProblemMessage() const;

private:
    bool MakePrivateDirectory(const std::string& dir);
    void TakeLock();
    void CheckCookieStore();

    std::string m_strDataDir;
    std::string m_strCacheDir;
    CUniqueFd m_lock;
    Problem m_problem = Problem::None;
    std::string m_strProblemPath;
};
