#include "browser/rules/historydb.h"

#include "browser/rules/historykeep.h"
#include "browser/rules/setaside.h"
#include "browser/rules/sqlitefile.h"
#include "framework/core/uniquefd.h"

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace browser {

namespace {

// The history's layout; user_version says which one a file holds.
constexpr int kSchemaVersion = 1;
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS pages(
    id INTEGER PRIMARY KEY,
    address TEXT NOT NULL UNIQUE,
    title TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS visits(
    page INTEGER NOT NULL REFERENCES pages(id),
    time INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS visits_by_time ON visits(time);
CREATE INDEX IF NOT EXISTS visits_by_page ON visits(page);
CREATE TABLE IF NOT EXISTS settings(name TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE VIEW IF NOT EXISTS history AS
    SELECT address, title, MIN(time) AS first_visit, MAX(time) AS last_visit,
           COUNT(*) AS visit_count
    FROM pages JOIN visits ON visits.page = pages.id GROUP BY pages.id;
)";
constexpr const char* kLastExpiry = "last_expiry";
constexpr const char* kDropEmptyPages =
    "DELETE FROM pages WHERE NOT EXISTS (SELECT 1 FROM visits WHERE visits.page = pages.id)";
// How long a change waits for a lock on the file (a second look at it by
// the start's own check, say).
constexpr int kBusyTimeoutMs = 2000;

// A statement prepared on the database, finalized when it goes.
class CStatement {
public:
    CStatement(sqlite3* pDb, const char* sql) {
        sqlite3_prepare_v2(pDb, sql, -1, &m_pStatement, nullptr);
    }
    ~CStatement() { sqlite3_finalize(m_pStatement); }
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;

    bool IsValid() const { return m_pStatement != nullptr; }
    CStatement& Bind(int n, const std::string& text) {
        sqlite3_bind_text(m_pStatement, n, text.c_str(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    CStatement& Bind(int n, gint64 nValue) {
        sqlite3_bind_int64(m_pStatement, n, nValue);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step() { return m_pStatement ? sqlite3_step(m_pStatement) : SQLITE_ERROR; }
    bool Run() { return Step() == SQLITE_DONE; }
    std::string Text(int n) const {
        const auto* text = sqlite3_column_text(m_pStatement, n);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    gint64 Int64(int n) const { return sqlite3_column_int64(m_pStatement, n); }

private:
    sqlite3_stmt* m_pStatement = nullptr;
};

// Makes the file, readable by the user alone, or tightens one that is
// looser; a link, or anything but a file, is refused.
bool MakePrivateFile(const std::string& path) {
    CUniqueFd fd(open(path.c_str(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0600));
    struct stat st {};
    if (!fd.IsValid() || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return (st.st_mode & 0077) == 0 || fchmod(fd.Get(), 0600) == 0;
}

} // namespace

CHistoryDatabase::CHistoryDatabase(std::string path) : m_strPath(std::move(path)) {
    struct stat st {};
    const bool bExists = lstat(m_strPath.c_str(), &st) == 0;
    if (bExists && !S_ISREG(st.st_mode)) {
        m_strError = "不是普通文件";
        return;
    }
    if (bExists) {
        switch (CheckSqliteFile(m_strPath)) {
        case CSqliteFileCheck::whole:
            break;
        case CSqliteFileCheck::damaged:
            m_strSetAsidePath = SetAsideFile(m_strPath, kSqliteJournalSuffixes);
            if (m_strSetAsidePath.empty()) {
                m_strError = "文件已损坏，且无法改名";
                return;
            }
            break;
        case CSqliteFileCheck::unreadable:
            m_strError = "无法读取";
            return;
        }
    }
    COpen opened = OpenFile();
    // A database, but not one of ours (another program's tables, a later
    // layout): set aside as a damaged one is, and a new one made.
    if (opened == COpen::foreign && m_strSetAsidePath.empty()) {
        Close();
        m_strSetAsidePath = SetAsideFile(m_strPath, kSqliteJournalSuffixes);
        opened = m_strSetAsidePath.empty() ? COpen::failed : OpenFile();
    }
    if (opened != COpen::ok)
        Close();
}

CHistoryDatabase::~CHistoryDatabase() {
    Close();
}

void CHistoryDatabase::Close() {
    sqlite3_close_v2(m_pDb);
    m_pDb = nullptr;
}

CHistoryDatabase::COpen CHistoryDatabase::OpenFile() {
    if (!MakePrivateFile(m_strPath)) {
        m_strError = g_strerror(errno);
        return COpen::failed;
    }
    if (sqlite3_open_v2(m_strPath.c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        Fail();
        return COpen::failed;
    }
    sqlite3_busy_timeout(m_pDb, kBusyTimeoutMs);
    CStatement version(m_pDb, "PRAGMA user_version");
    if (version.Step() != SQLITE_ROW) {
        Fail();
        return COpen::failed;
    }
    const gint64 nVersion = version.Int64(0);
    if (nVersion != 0 && nVersion != kSchemaVersion)
        return COpen::foreign;
    if (!Exec(kSchema))
        return COpen::foreign;
    if (nVersion == 0 && !Exec("PRAGMA user_version = 1"))
        return COpen::failed;
    // The tables are ours only when they read as ours.
    CStatement check(m_pDb, "SELECT address, title, first_visit, last_visit, visit_count "
                            "FROM history LIMIT 1");
    if (!check.IsValid() || (check.Step() & 0xff) == SQLITE_ERROR)
        return COpen::foreign;
    return COpen::ok;
}

bool CHistoryDatabase::Fail() {
    m_strError = m_pDb ? sqlite3_errmsg(m_pDb) : "无法打开";
    return false;
}

bool CHistoryDatabase::Exec(const char* sql) {
    return sqlite3_exec(m_pDb, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail();
}

CHistoryList CHistoryDatabase::Load() {
    CHistoryList list;
    if (!m_pDb)
        return list;
    CStatement rows(m_pDb, "SELECT address, title, time FROM visits "
                           "JOIN pages ON pages.id = visits.page ORDER BY time");
    while (rows.Step() == SQLITE_ROW)
        list.AddVisit(rows.Text(0), rows.Text(1), rows.Int64(2));
    return list;
}

bool CHistoryDatabase::ExpireIfDue(gint64 nNow) {
    if (!m_pDb)
        return false;
    gint64 nLast = 0;
    CStatement last(m_pDb, "SELECT value FROM settings WHERE name = ?1");
    if (last.Bind(1, std::string(kLastExpiry)).Step() == SQLITE_ROW)
        nLast = last.Int64(0);
    if (!IsHistoryExpiryDue(nLast, nNow))
        return false;
    if (!Begin())
        return false;
    CStatement mark(m_pDb, "INSERT OR REPLACE INTO settings(name, value) VALUES(?1, ?2)");
    if (!RemoveBefore(HistoryExpiryCutoff(nNow)) ||
        !mark.Bind(1, std::string(kLastExpiry)).Bind(2, nNow).Run() || !Commit()) {
        Fail();
        Rollback();
        return false;
    }
    return true;
}

bool CHistoryDatabase::Begin() {
    return m_pDb && Exec("BEGIN IMMEDIATE");
}

bool CHistoryDatabase::Commit() {
    return Exec("COMMIT");
}

void CHistoryDatabase::Rollback() {
    sqlite3_exec(m_pDb, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool CHistoryDatabase::AddVisit(const std::string& address, const std::string& title,
                                gint64 nTime) {
    CStatement page(m_pDb, "INSERT INTO pages(address, title) VALUES(?1, ?2) "
                           "ON CONFLICT(address) DO UPDATE SET "
                           "title = CASE WHEN ?2 <> '' THEN ?2 ELSE title END RETURNING id");
    if (page.Bind(1, address).Bind(2, title).Step() != SQLITE_ROW)
        return Fail();
    const gint64 nPage = page.Int64(0);
    if (page.Step() != SQLITE_DONE)
        return Fail();
    CStatement visit(m_pDb, "INSERT INTO visits(page, time) VALUES(?1, ?2)");
    return visit.Bind(1, nPage).Bind(2, nTime).Run() || Fail();
}

bool CHistoryDatabase::SetTitle(const std::string& address, const std::string& title) {
    CStatement update(m_pDb, "UPDATE pages SET title = ?2 WHERE address = ?1");
    return update.Bind(1, address).Bind(2, title).Run() || Fail();
}

bool CHistoryDatabase::Remove(const std::string& address) {
    CStatement visits(m_pDb,
                      "DELETE FROM visits WHERE page IN (SELECT id FROM pages WHERE address = ?1)");
    CStatement page(m_pDb, "DELETE FROM pages WHERE address = ?1");
    return (visits.Bind(1, address).Run() && page.Bind(1, address).Run()) || Fail();
}

bool CHistoryDatabase::RemoveSince(gint64 nSince) {
    CStatement visits(m_pDb, "DELETE FROM visits WHERE time >= ?1");
    return (visits.Bind(1, nSince).Run() && Exec(kDropEmptyPages)) || Fail();
}

bool CHistoryDatabase::RemoveBefore(gint64 nCutoff) {
    CStatement visits(m_pDb, "DELETE FROM visits WHERE time < ?1");
    return (visits.Bind(1, nCutoff).Run() && Exec(kDropEmptyPages)) || Fail();
}

} // namespace browser
