// The site-data directories: made private, locked to one running instance,
// and a cookie store that is not a database is left alone and reported.
#include "framework/core/sitedata.h"

#include "unit_support.h"

#include <sys/stat.h>

namespace {

using unit::fs::path;
using Problem = CSiteDataStore::Problem;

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
    CSiteDataStore store(m_data, m_cache);
    EXPECT_EQ(store.GetProblem(), Problem::None);
    EXPECT_EQ(store.GetProblemMessage(), "");
    EXPECT_EQ(ModeOf(m_data), 0700u);
    EXPECT_EQ(ModeOf(m_cache), 0700u);
    EXPECT_EQ(store.GetCookieStorePath(), (m_data / "cookies.sqlite").string());
    EXPECT_FALSE(unit::fs::exists(store.GetCookieStorePath())) << "the engine makes the store";
}

TEST_F(SiteData, OneRunningInstanceAtATime) {
    {
        CSiteDataStore first(m_data, m_cache);
        ASSERT_TRUE(first.IsUsable());
        CSiteDataStore second(m_data, m_cache);
        EXPECT_EQ(second.GetProblem(), Problem::InUse);
        EXPECT_EQ(second.GetProblemMessage(),
                  "无法使用保存的登录信息（另一个正在运行的 Trelvane 正在使用它们），"
                  "本次的登录信息将不会被保存。");
        // The refused one gave nothing up: a third is refused as well.
        CSiteDataStore third(m_data, m_cache);
        EXPECT_EQ(third.GetProblem(), Problem::InUse);
    }
    CSiteDataStore afterwards(m_data, m_cache);
    EXPECT_TRUE(afterwards.IsUsable());
}

TEST_F(SiteData, CookieStoreIsCheckedAndNeverChanged) {
    const std::string database = std::string(kHeader, sizeof kHeader) + std::string(4080, 'x');
    const struct {
        const char* name;
        std::string bytes;
        Problem problem;
    } cases[] = {
        {"a database", database, Problem::None},
        {"empty", "", Problem::None},
        {"text", "# Netscape HTTP Cookie File\n", Problem::StoreCorrupt},
        {"header cut short", std::string(kHeader, 10), Problem::StoreCorrupt},
        {"header without its NUL", std::string(kHeader) + "!" + std::string(100, 'x'),
         Problem::StoreCorrupt},
        {"zeros", std::string(4096, '\0'), Problem::StoreCorrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unit::fs::create_directories(m_data);
        const path cookies = m_data / "cookies.sqlite";
        WriteAll(cookies, c.bytes);
        {
            CSiteDataStore store(m_data, m_cache);
            EXPECT_EQ(store.GetProblem(), c.problem);
            if (c.problem == Problem::StoreCorrupt) {
                EXPECT_EQ(store.GetProblemMessage(), "无法使用保存的登录信息（文件 " +
                                                         cookies.string() +
                                                         " 已损坏），本次的登录信息将不会被保存。");
                // A store we cannot use holds no lock either.
                EXPECT_EQ(CSiteDataStore(m_data, m_cache).GetProblem(), c.problem);
            }
        }
        EXPECT_EQ(ReadAll(cookies), c.bytes);
    }
}

TEST_F(SiteData, StoreThatCannotBeOpened) {
    const path cookies = m_data / "cookies.sqlite";
    unit::fs::create_directories(cookies); // a directory in its place
    CSiteDataStore store(m_data, m_cache);
    EXPECT_EQ(store.GetProblem(), Problem::StoreUnreadable);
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
    EXPECT_EQ(CSiteDataStore(m_data, m_cache).GetProblem(), Problem::StoreUnreadable);
}

TEST_F(SiteData, DirectoryThatCannotBeMade) {
    unit::fs::create_directories(m_dir / "share");
    WriteAll(m_data, "a file where the directory goes");
    CSiteDataStore store(m_data, m_cache);
    EXPECT_EQ(store.GetProblem(), Problem::NoDirectory);
    EXPECT_EQ(store.GetProblemMessage(), "无法使用保存的登录信息（无法使用目录 " + m_data.string() +
                                             "），本次的登录信息将不会被保存。");
    EXPECT_EQ(ReadAll(m_data), "a file where the directory goes");
}

} // namespace
