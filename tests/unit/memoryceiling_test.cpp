#include "browser/rules/memoryceiling.h"

#include <gtest/gtest.h>
#include <optional>

using browser::CEngineProcess;
using browser::CMemoryLookPace;

TEST(MemoryCeiling, ReadsAProcessOwnMemoryFromItsStatus) {
    struct Case {
        const char* name;
        const char* status;
        std::optional<guint64> kib;
    };
    const Case cases[] = {
        {"resident and swapped",
         "Name:\tWebKitWebProces\nVmRSS:\t  170736 kB\nRssAnon:\t   31756 kB\n"
         "RssFile:\t  120000 kB\nVmSwap:\t    2048 kB\n",
         33804},
        {"no swap line", "RssAnon:\t  1024 kB\nRssFile:\t  9 kB", 1024},
        {"a longer name is another field", "RssAnonymous:\t 5 kB\nRssAnon:\t 7 kB\n", 7},
        {"a process that is ending has no memory lines", "Name:\tWebKitWebProces\nState:\tZ\n",
         std::nullopt},
        {"a damaged figure", "RssAnon:\t  kB\n", std::nullopt},
        {"nothing read", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(browser::OwnMemoryKib(c.status), c.kib);
    }
}

TEST(MemoryCeiling, KnowsTheEngineProcessesByTheirKernelNames) {
    EXPECT_EQ(browser::EngineProcessOf("WebKitWebProces\n"), CEngineProcess::web);
    EXPECT_EQ(browser::EngineProcessOf("WebKitNetworkPr\n"), CEngineProcess::network);
    EXPECT_EQ(browser::EngineProcessOf("bwrap\n"), std::nullopt);
    EXPECT_EQ(browser::EngineProcessOf("xdg-dbus-proxy\n"), std::nullopt);
    EXPECT_EQ(browser::EngineProcessOf(""), std::nullopt);
    EXPECT_GT(browser::CeilingKib(CEngineProcess::web),
              browser::CeilingKib(CEngineProcess::network));
}

TEST(MemoryCeiling, LooksSoonWhileAProcessGrowsAndRarelyWhileNothingChanges) {
    const guint64 ceiling = browser::kWebProcessCeilingKib;
    constexpr guint64 kKibPerMib = 1024;
    EXPECT_TRUE(CMemoryLookPace::IsGrowing(0, 30 * kKibPerMib, ceiling)) << "a process seen first";
    EXPECT_FALSE(CMemoryLookPace::IsGrowing(30 * kKibPerMib, 31 * kKibPerMib, ceiling));
    EXPECT_TRUE(CMemoryLookPace::IsGrowing(30 * kKibPerMib, 40 * kKibPerMib, ceiling));
    EXPECT_FALSE(CMemoryLookPace::IsGrowing(40 * kKibPerMib, 30 * kKibPerMib, ceiling))
        << "shrinking";
    EXPECT_TRUE(CMemoryLookPace::IsGrowing(ceiling / 2, ceiling / 2, ceiling))
        << "past half its ceiling, a process is watched closely however still";

    CMemoryLookPace pace;
    EXPECT_EQ(pace.Current(), CMemoryLookPace::kSoonestSeconds);
    EXPECT_EQ(pace.Next(true), CMemoryLookPace::kSoonestSeconds);
    EXPECT_EQ(pace.Next(false), CMemoryLookPace::kLatestSeconds);
    EXPECT_EQ(pace.Next(false), CMemoryLookPace::kLatestSeconds);
    EXPECT_EQ(pace.Next(true), CMemoryLookPace::kSoonestSeconds);
    pace.Next(false);
    pace.Hurry();
    EXPECT_EQ(pace.Current(), CMemoryLookPace::kSoonestSeconds);
}
