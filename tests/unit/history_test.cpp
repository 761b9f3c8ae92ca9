// The browsing history: what it keeps and for how long, which pages the
// address bar offers for words and in which order, and its database on
// disk (kept whole across starts, private, a damaged one set aside).
#include "browser/rules/historydb.h"
#include "browser/rules/historykeep.h"
#include "browser/rules/historylist.h"
#include "browser/rules/historytexts.h"

#include "unit_support.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using namespace browser;
using unit::fs::path;

constexpr gint64 kDay = G_TIME_SPAN_DAY;
// A fixed "now", noon local time, so that day groups do not depend on when
// the tests run.
const gint64 kNow = [] {
    GDateTime* noon = g_date_time_new_local(2026, 12, 24, 12, 0, 0);
    const gint64 n = g_date_time_to_unix(noon) * G_TIME_SPAN_SECOND;
    g_date_time_unref(noon);
    return n;
}();

std::vector<std::string> Addresses(const std::vector<CHistoryEntry>& entries) {
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const auto& e : entries)
        out.push_back(e.strAddress);
    return out;
}

// Visits of an address: NCOUNT of them, the last NAGE ago.
void Visit(CHistoryList& list, const std::string& address, unsigned nCount, gint64 nAge,
           const std::string& title = "") {
    for (unsigned n = 0; n < nCount; ++n)
        list.AddVisit(address, title, kNow - nAge - n * G_TIME_SPAN_MINUTE);
}

TEST(HistoryRanking, FrequentAndRecentFirst) {
    struct Case {
        const char* what;
        unsigned nCountA;
        gint64 nAgeA;
        unsigned nCountB;
        gint64 nAgeB;
    };
    // In each case page a ranks before page b.
    const Case cases[] = {
        {"more visits, the same day", 5, kDay, 2, kDay},
        {"the same visits, more recent", 3, G_TIME_SPAN_HOUR, 3, 20 * kDay},
        {"a few visits this week beat many two months ago", 4, 2 * kDay, 10, 60 * kDay},
        {"equal scores: the later visit", 2, G_TIME_SPAN_HOUR, 2, 2 * G_TIME_SPAN_HOUR},
    };
    for (const Case& c : cases) {
        CHistoryList list;
        Visit(list, "http://shop.test/b", c.nCountB, c.nAgeB);
        Visit(list, "http://shop.test/a", c.nCountA, c.nAgeA);
        EXPECT_EQ(Addresses(list.Best("shop", kNow, 8)),
                  (std::vector<std::string>{"http://shop.test/a", "http://shop.test/b"}))
            << c.what;
    }
}

TEST(HistoryRanking, EveryWordInAddressOrTitleIgnoringCase) {
    CHistoryList list;
    Visit(list, "https://item.taobao.com/item.htm?id=1", 1, kDay, "Apple iPhone 15 手机");
    Visit(list, "http://shop.test/%E6%89%8B%E6%9C%BA/case", 1, kDay, "Cases");
    Visit(list, "http://news.test/", 1, kDay, "今日新闻");
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"IPHONE", {"https://item.taobao.com/item.htm?id=1"}},
        {"taobao 15", {"https://item.taobao.com/item.htm?id=1"}},
        {"iphone news", {}},
        {"新闻", {"http://news.test/"}},
        {"手机　case", {"http://shop.test/%E6%89%8B%E6%9C%BA/case"}}, // the ideographic space
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Addresses(list.Best(c.text, kNow, 8)), c.expected) << c.text;
}

TEST(HistoryRanking, AtMostTheLimitAndTheBest) {
    CHistoryList list;
    for (unsigned n = 1; n <= 12; ++n)
        Visit(list, "http://shop.test/" + std::to_string(n), n, kDay);
    const auto best = list.Best("shop", kNow, 8);
    ASSERT_EQ(best.size(), 8u);
    EXPECT_EQ(best.front().strAddress, "http://shop.test/12");
    EXPECT_EQ(best.back().strAddress, "http://shop.test/5");

    // The history bar's list: the newest, and how many there are in all.
    list.AddVisit("http://shop.test/3", "", kNow);
    size_t nMatching = 0;
    EXPECT_EQ(Addresses(list.Newest("shop", 2, &nMatching)),
              (std::vector<std::string>{"http://shop.test/3", "http://shop.test/1"}));
    EXPECT_EQ(nMatching, 12u);
}

TEST(HistoryList, CountsVisitsAndKeepsTheLatestTitle) {
    CHistoryList list;
    list.AddVisit("http://shop.test/", "店", kNow - 3 * kDay);
    list.AddVisit("http://shop.test/", "", kNow - kDay); // not named yet
    list.AddVisit("http://shop.test/", "", kNow);
    list.SetTitle("http://shop.test/", "新店");
    const auto entries = list.Newest("");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].strTitle, "新店");
    EXPECT_EQ(entries[0].nCount, 3u);
    EXPECT_EQ(entries[0].nFirstVisit, kNow - 3 * kDay);
    EXPECT_EQ(entries[0].nLastVisit, kNow);
    EXPECT_EQ(Addresses(list.Best("新店", kNow, 8)), Addresses(entries));
}

TEST(HistoryList, RemovingVisitsSinceATime) {
    CHistoryList list;
    list.AddVisit("http://old.test/", "", kNow - 2 * kDay);
    list.AddVisit("http://both.test/", "", kNow - 2 * kDay);
    list.AddVisit("http://both.test/", "", kNow - G_TIME_SPAN_HOUR);
    list.AddVisit("http://new.test/", "", kNow - G_TIME_SPAN_HOUR);
    list.RemoveSince(kNow - G_TIME_SPAN_HOUR); // at or after
    const auto entries = list.Newest("");
    EXPECT_EQ(Addresses(entries),
              (std::vector<std::string>{"http://both.test/", "http://old.test/"}));
    EXPECT_EQ(entries[0].nLastVisit, kNow - 2 * kDay) << "its earlier visit stays";
    list.RemoveSince(0);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(HistoryKeep, NinetyDays) {
    CHistoryList list;
    list.AddVisit("http://kept.test/", "", kNow - 89 * kDay);
    list.AddVisit("http://gone.test/", "", kNow - 91 * kDay);
    list.AddVisit("http://mixed.test/", "", kNow - 100 * kDay);
    list.AddVisit("http://mixed.test/", "", kNow - kDay);
    list.RemoveBefore(HistoryExpiryCutoff(kNow));
    const auto entries = list.Newest("");
    EXPECT_EQ(Addresses(entries),
              (std::vector<std::string>{"http://mixed.test/", "http://kept.test/"}));
    EXPECT_EQ(entries[0].nCount, 1u);

    struct Case {
        gint64 nLast;
        bool bDue;
    };
    const Case cases[] = {
        {0, true},                               // never
        {kNow - kDay, true},                     // a day ago
        {kNow - kDay + G_TIME_SPAN_HOUR, false}, // within the day
        {kNow + kDay, true},                     // the clock was set back since
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsHistoryExpiryDue(c.nLast, kNow), c.bDue) << (kNow - c.nLast) / kDay;
}

TEST(HistoryKeep, OnlyWebPages) {
    for (const char* address : {"http://shop.test/", "https://www.taobao.com/item?id=1"})
        EXPECT_TRUE(IsRecordedAddress(address)) << address;
    for (const char* address : {"about:blank", "file:///etc/passwd", "data:text/html,x",
                                "javascript:alert(1)", "webkit://gpu", "http://", ""})
        EXPECT_FALSE(IsRecordedAddress(address)) << address;
}

TEST(HistoryTexts, Days) {
    EXPECT_EQ(HistoryDayOf(kNow - G_TIME_SPAN_HOUR, kNow), CHistoryDay::today);
    EXPECT_EQ(HistoryDayOf(kNow - 13 * G_TIME_SPAN_HOUR, kNow), CHistoryDay::yesterday);
    EXPECT_EQ(HistoryDayOf(kNow - 37 * G_TIME_SPAN_HOUR, kNow), CHistoryDay::earlier);
    EXPECT_EQ(HistoryVisitTimeText(kNow - 40 * kDay, kNow), "2026-11-14 12:00");
    EXPECT_EQ(SearchRowText("苹果 手机"), "在淘宝搜索“苹果 手机”");
}

class HistoryFile : public ::testing::Test {
protected:
    unit::ScratchDir m_dir;
    path m_file = m_dir / "history.sqlite";

    static bool Write(CHistoryDatabase& db, const std::function<bool(CHistoryDatabase&)>& change) {
        if (!db.Begin())
            return false;
        if (!change(db)) {
            db.Rollback();
            return false;
        }
        return db.Commit();
    }
};

TEST_F(HistoryFile, KeptAcrossStartsAndPrivate) {
    {
        CHistoryDatabase db(m_file);
        ASSERT_TRUE(db.IsOpen()) << db.GetError();
        EXPECT_TRUE(Write(db, [](CHistoryDatabase& d) {
            return d.AddVisit("http://shop.test/", "店", kNow - kDay) &&
                   d.AddVisit("http://shop.test/", "", kNow) &&
                   d.AddVisit("https://pay.test/", "", kNow) &&
                   d.SetTitle("https://pay.test/", "付款");
        }));
    }
    struct stat st {};
    ASSERT_EQ(::stat(m_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    CHistoryDatabase db(m_file);
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetSetAsidePath(), "");
    // Equal last visits: the shorter address first.
    const auto entries = db.Load().Newest("");
    ASSERT_EQ(Addresses(entries),
              (std::vector<std::string>{"http://shop.test/", "https://pay.test/"}));
    EXPECT_EQ(entries[0].strTitle, "店");
    EXPECT_EQ(entries[0].nCount, 2u);
    EXPECT_EQ(entries[0].nFirstVisit, kNow - kDay);
    EXPECT_EQ(entries[1].strTitle, "付款");

    // The same, read as a person would with SQLite's own tool.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(m_file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT title, visit_count, last_visit FROM history WHERE address = "
                       "'http://shop.test/'",
                       -1, &row, nullptr);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)), "店");
    EXPECT_EQ(sqlite3_column_int64(row, 1), 2);
    EXPECT_EQ(sqlite3_column_int64(row, 2), kNow);
    sqlite3_finalize(row);
    sqlite3_close(raw);
}

TEST_F(HistoryFile, RemovedVisitsStayGone) {
    {
        CHistoryDatabase db(m_file);
        ASSERT_TRUE(Write(db, [](CHistoryDatabase& d) {
            return d.AddVisit("http://old.test/", "", kNow - 2 * kDay) &&
                   d.AddVisit("http://both.test/", "", kNow - 2 * kDay) &&
                   d.AddVisit("http://both.test/", "", kNow) &&
                   d.AddVisit("http://deleted.test/", "", kNow - 3 * kDay);
        }));
        ASSERT_TRUE(Write(db, [](CHistoryDatabase& d) {
            return d.RemoveSince(kNow - G_TIME_SPAN_HOUR) && d.Remove("http://deleted.test/");
        }));
    }
    CHistoryDatabase db(m_file);
    const auto entries = db.Load().Newest("");
    EXPECT_EQ(Addresses(entries),
              (std::vector<std::string>{"http://both.test/", "http://old.test/"}));
    EXPECT_EQ(entries[0].nCount, 1u);
}

TEST_F(HistoryFile, OldVisitsGoOnceADay) {
    {
        CHistoryDatabase db(m_file);
        ASSERT_TRUE(Write(db, [](CHistoryDatabase& d) {
            return d.AddVisit("http://old.test/", "", kNow - 95 * kDay) &&
                   d.AddVisit("http://new.test/", "", kNow - kDay);
        }));
        EXPECT_TRUE(db.ExpireIfDue(kNow));
        ASSERT_TRUE(Write(db, [](CHistoryDatabase& d) {
            return d.AddVisit("http://older.test/", "", kNow - 120 * kDay);
        }));
    }
    CHistoryDatabase db(m_file);
    EXPECT_FALSE(db.ExpireIfDue(kNow + G_TIME_SPAN_HOUR)) << "not twice in a day";
    EXPECT_EQ(Addresses(db.Load().Newest("")),
              (std::vector<std::string>{"http://new.test/", "http://older.test/"}));
    EXPECT_TRUE(db.ExpireIfDue(kNow + kDay));
    EXPECT_EQ(Addresses(db.Load().Newest("")), (std::vector<std::string>{"http://new.test/"}));
}

TEST_F(HistoryFile, ADamagedOrForeignFileIsSetAside) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"not a database", std::string(4096, 'x')},
        {"cut short", ""}, // filled in below: a real history cut mid-page
        {"another program's database", ""},
    };
    for (const Case& c : cases) {
        unit::ScratchDir dir;
        const path file = dir / "history.sqlite";
        std::string bytes = c.bytes;
        if (std::string(c.what) == "cut short") {
            {
                CHistoryDatabase db(file);
                ASSERT_TRUE(Write(db, [](CHistoryDatabase& d) {
                    for (int n = 0; n < 400; ++n)
                        if (!d.AddVisit("http://shop.test/" + std::string(200, 'p') +
                                            std::to_string(n),
                                        "", kNow - n))
                            return false;
                    return true;
                }));
            }
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            ASSERT_GT(bytes.size(), 8u * 4096);
            bytes.resize(bytes.size() / 2 + 100);
        } else if (std::string(c.what) == "another program's database") {
            sqlite3* raw = nullptr;
            sqlite3_open(file.c_str(), &raw);
            sqlite3_exec(raw, "CREATE TABLE pages(x); PRAGMA user_version = 7", nullptr, nullptr,
                         nullptr);
            sqlite3_close(raw);
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::ofstream(file, std::ios::binary) << bytes;

        CHistoryDatabase db(file);
        ASSERT_TRUE(db.IsOpen()) << c.what << ": " << db.GetError();
        EXPECT_TRUE(db.Load().IsEmpty()) << c.what;
        const std::string aside = db.GetSetAsidePath();
        EXPECT_EQ(path(aside).parent_path(), dir.Path()) << c.what;
        EXPECT_EQ(path(aside).filename().string().rfind("history.sqlite.damaged-", 0), 0u) << aside;
        std::ifstream in(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes)
            << c.what << ": kept as it was";
        EXPECT_TRUE(
            Write(db, [](CHistoryDatabase& d) { return d.AddVisit("http://a.test/", "", kNow); }))
            << c.what << ": the new one is written";
    }
}

TEST_F(HistoryFile, ALinkIsNotFollowed) {
    const path target = m_dir / "elsewhere.sqlite";
    unit::fs::create_symlink(target, m_file);
    CHistoryDatabase db(m_file);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(unit::fs::exists(target)) << "nothing is made where it points";
}

} // namespace
