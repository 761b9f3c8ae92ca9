// The browsing history on disk: a SQLite database of pages (address,
// title) and their visits (times), with a view "history" giving each
// page's address, title, first and last visit and count. Only the
// history's writer thread uses it (historystore.h).
#pragma once

#include "browser/rules/historylist.h"

#include <memory>
#include <string>

struct sqlite3;

namespace browser {

class CHistoryDatabase {
public:
    // Opens the history at PATH, making it readable by the user alone (mode
    // 0600) when there is none. A damaged file, or one that holds no history
    // of ours, is set aside first (GetSetAsidePath) and a new one made. When
    // it cannot be used at all (a link, unreadable, not to be set aside)
    // the database stays closed.
    explicit CHistoryDatabase(std::string path);
    ~CHistoryDatabase();
    CHistoryDatabase(const CHistoryDatabase&) = delete;
    CHistoryDatabase& operator=(const CHistoryDatabase&) = delete;

    bool IsOpen() const { return m_pDb != nullptr; }
    const std::string& GetPath() const { return m_strPath; }
    // Where a damaged file was set aside on opening ("" when none was).
    const std::string& GetSetAsidePath() const { return m_strSetAsidePath; }
    // What went wrong last, for the user.
    const std::string& GetError() const { return m_strError; }

    // Every page with its visits.
    CHistoryList Load();
    // Visits older than the history keeps go, when they are due to
    // (historykeep.h); true when they went.
    bool ExpireIfDue(gint64 nNow);

    // Changes in one transaction: Begin, the changes, then Commit, or
    // Rollback when one failed. Each change returns false when it failed.
    bool Begin();
    bool Commit();
    void Rollback();
    bool AddVisit(const std::string& address, const std::string& title, gint64 nTime);
    bool SetTitle(const std::string& address, const std::string& title);
    bool Remove(const std::string& address);
    bool RemoveSince(gint64 nSince);
    bool RemoveBefore(gint64 nCutoff);

private:
    enum class COpen { ok, foreign, failed };
    COpen OpenFile();
    void Close();
    bool Exec(const char* sql);
    bool Fail();

    std::string m_strPath;
    sqlite3* m_pDb = nullptr;
    std::string m_strSetAsidePath;
    std::string m_strError;
};

} // namespace browser
