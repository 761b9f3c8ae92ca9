// The site-data directories: made private, locked to one running instance;
// a damaged cookie store is set aside under a new name, a linked one refused.
#include "browser/rules/sitedata.h"

#include "unit_support.h"

#include <algorithm>
#include <regex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <vector>

namespace {

using unit::fs::path;
using CProblem = browser::CSiteDataStore::CProblem;

constexpr char kHeader[] = "SQLite format 3"; // 16 bytes with its NUL

mode_t ModeOf(const path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

std::string ReadAll(const path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

class SiteData : public ::testing::Test {
protected:
    unit::ScratchDir m_dir;
    path m_data = m_dir / "share" / "trelvane";
    path m_cache = m_dir / "cache" / "trelvane";
};

TEST_F(SiteData, MakesBothDirectoriesPrivate) {
    unit::fs::create_directories(m_cache);
    ::chmod(m_cache.c_str(), 0755); // made by someone else, looser
    browser::CSiteDataStore store(m_data, m_cache);
    EXPECT_EQ(store.GetProblem(), CProblem::none);
    EXPECT_EQ(store.GetProblemMessage(), "");
    EXPECT_EQ(ModeOf(m_data), 0700u);
    EXPECT_EQ(ModeOf(m_cache), 0700u);
    EXPECT_EQ(store.GetCookieStorePath(), (m_data / "cookies.sqlite").string());
    EXPECT_FALSE(unit::fs::exists(store.GetCookieStorePath())) << "the engine makes the store";
}

TEST_F(SiteData, OneRunningInstanceAtATime) {
    {
        browser::CSiteDataStore first(m_data, m_cache);
        ASSERT_TRUE(first.IsUsable());
        browser::CSiteDataStore second(m_data, m_cache);
        EXPECT_EQ(second.GetProblem(), CProblem::inUse);
        EXPECT_EQ(second.GetProblemMessage(),
                  "无法使用保存的登录信息（另一个正在运行的 Trelvane 正在使用它们），"
                  "本次的登录信息将不会被保存。");
        // The refused one gave nothing up: a third is refused as well.
        browser::CSiteDataStore third(m_data, m_cache);
        EXPECT_EQ(third.GetProblem(), CProblem::inUse);
    }
    browser::CSiteDataStore afterwards(m_data, m_cache);
    EXPECT_TRUE(afterwards.IsUsable());
}

// A real cookie store, as the engine keeps it, with n rows.
std::string MakeDatabase(const path& p, int nRows) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    std::string sql = "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, name TEXT, value TEXT);"
                      "CREATE INDEX by_name ON moz_cookies(name); BEGIN;";
    for (int i = 0; i < nRows; ++i)
        sql += "INSERT INTO moz_cookies (name, value) VALUES ('n" + std::to_string(i) + "', '" +
               std::string(40, 'v') + "');";
    sql += "COMMIT;";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    return ReadAll(p);
}

// The names in the data directory that a damaged store was set aside under.
std::vector<path> SetAside(const path& dir) {
    std::vector<path> out;
    for (const auto& entry : unit::fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("cookies.sqlite.damaged-"))
            out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(SiteData, AWholeCookieStoreIsLeftAsItIs) {
    unit::fs::create_directories(m_data);
    const path cookies = m_data / "cookies.sqlite";
    for (const bool bEmpty : {false, true}) {
        const std::string bytes = bEmpty ? "" : MakeDatabase(cookies, 150);
        if (bEmpty)
            WriteAll(cookies, "");
        browser::CSiteDataStore store(m_data, m_cache);
        EXPECT_EQ(store.GetProblem(), CProblem::none);
        EXPECT_EQ(store.GetSetAsideMessage(), "");
        EXPECT_EQ(ReadAll(cookies), bytes);
        EXPECT_EQ(SetAside(m_data), std::vector<path>{});
    }
}

TEST_F(SiteData, ADamagedCookieStoreIsSetAsideWithItsJournal) {
    unit::fs::create_directories(m_data);
    const path cookies = m_data / "cookies.sqlite";
    const std::string database = MakeDatabase(cookies, 150);
    ASSERT_GT(database.size(), 3 * 4096u);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut mid-page, header intact", database.substr(0, database.size() / 2 + 100)},
        {"a page overwritten",
         database.substr(0, 4096) + std::string(4096, '\x5a') + database.substr(8192)},
        {"text", "# Netscape HTTP Cookie File\n"},
        {"header cut short", std::string(kHeader, 10)},
        {"zeros", std::string(4096, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unit::ScratchDir dir;
        const path data = dir / "data";
        unit::fs::create_directories(data);
        WriteAll(data / "cookies.sqlite", c.bytes);
        // Files beside it that SQLite would take as its own. (A journal with
        // content is a write cut short, which the engine's SQLite rolls back
        // before anything can be judged: such a store is handed on as it is.)
        WriteAll(data / "cookies.sqlite-wal", "wal");
        WriteAll(data / "cookies.sqlite-journal", "");
        browser::CSiteDataStore store(data, dir / "cache");
        EXPECT_EQ(store.GetProblem(), CProblem::none);
        const auto aside = SetAside(data);
        ASSERT_GE(aside.size(), 3u); // the store and the files beside it
        const path& moved = aside[0];
        EXPECT_EQ(store.GetSetAsidePath(), moved.string());
        EXPECT_TRUE(std::regex_match(moved.filename().string(),
                                     std::regex(R"(cookies\.sqlite\.damaged-\d{8}-\d{6})")))
            << moved;
        EXPECT_EQ(ReadAll(moved), c.bytes);
        EXPECT_EQ(ReadAll(moved.string() + "-wal"), "wal");
        EXPECT_TRUE(unit::fs::exists(moved.string() + "-journal"));
        for (const char* gone : {"cookies.sqlite", "cookies.sqlite-wal", "cookies.sqlite-journal"})
            EXPECT_FALSE(unit::fs::exists(data / gone)) << gone;
        EXPECT_EQ(store.GetSetAsideMessage(),
                  "保存登录信息的文件已损坏，已改名为 " + moved.string() +
                      " 保留。之前保存的登录信息无法使用，需要重新登录；从现在起新的登录信息会照常"
                      "保存。");
        // This run keeps the data: it holds the lock.
        EXPECT_EQ(browser::CSiteDataStore(data, dir / "cache").GetProblem(), CProblem::inUse);
    }
}

TEST_F(SiteData, ADamagedStoreNeverReplacesOneSetAsideBefore) {
    unit::fs::create_directories(m_data);
    const path cookies = m_data / "cookies.sqlite";
    for (const char* bytes : {"first damaged", "second damaged", "third damaged"}) {
        WriteAll(cookies, bytes);
        browser::CSiteDataStore store(m_data, m_cache);
        EXPECT_EQ(store.GetProblem(), CProblem::none);
    }
    std::vector<std::string> kept;
    for (const path& p : SetAside(m_data))
        kept.push_back(ReadAll(p));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damaged", "second damaged", "third damaged"}));
}

TEST_F(SiteData, AStoreReachedThroughALinkIsRefused) {
    unit::fs::create_directories(m_data);
    const path cookies = m_data / "cookies.sqlite";
    const path elsewhere = m_dir / "elsewhere.sqlite";
    for (const bool bDangling : {true, false}) {
        SCOPED_TRACE(bDangling ? "dangling" : "to a database");
        unit::fs::remove(cookies);
        unit::fs::remove(elsewhere);
        const std::string bytes = bDangling ? "" : MakeDatabase(elsewhere, 3);
        unit::fs::create_symlink(elsewhere, cookies);
        browser::CSiteDataStore store(m_data, m_cache);
        EXPECT_EQ(store.GetProblem(), CProblem::storeIsLink);
        EXPECT_EQ(store.GetProblemMessage(), "无法使用保存的登录信息（文件 " + cookies.string() +
                                                 " 是一个符号链接），本次的登录信息将不会被保存。");
        EXPECT_EQ(unit::fs::exists(elsewhere), !bDangling) << "nothing is made where it points";
        if (!bDangling) {
            EXPECT_EQ(ReadAll(elsewhere), bytes);
        }
        EXPECT_TRUE(unit::fs::is_symlink(cookies));
    }
}

TEST_F(SiteData, StoreThatCannotBeOpened) {
    const path cookies = m_data / "cookies.sqlite";
    unit::fs::create_directories(cookies); // a directory in its place
    browser::CSiteDataStore store(m_data, m_cache);
    EXPECT_EQ(store.GetProblem(), CProblem::storeUnreadable);
    EXPECT_NE(store.GetProblemMessage().find("无法读写文件 " + cookies.string()),
              std::string::npos);
    EXPECT_TRUE(unit::fs::is_directory(cookies));
}

TEST_F(SiteData, StoreWithoutPermission) {
    unit::fs::create_directories(m_data);
    const path cookies = m_data / "cookies.sqlite";
    WriteAll(cookies, std::string(kHeader, sizeof kHeader));
    ::chmod(cookies.c_str(), 0400);
    unit::AsOrdinaryUser user(m_dir.Path()); // root would open any file
    EXPECT_EQ(browser::CSiteDataStore(m_data, m_cache).GetProblem(), CProblem::storeUnreadable);
}

TEST_F(SiteData, DirectoryThatCannotBeMade) {
    unit::fs::create_directories(m_dir / "share");
    WriteAll(m_data, "a file where the directory goes");
    browser::CSiteDataStore store(m_data, m_cache);
    EXPECT_EQ(store.GetProblem(), CProblem::noDirectory);
    EXPECT_EQ(store.GetProblemMessage(), "无法使用保存的登录信息（无法使用目录 " + m_data.string() +
                                             "），本次的登录信息将不会被保存。");
    EXPECT_EQ(ReadAll(m_data), "a file where the directory goes");
}

} // namespace
