#include "browser/rules/memoryceiling.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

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
    EXPECT_TRUE(CMemoryLookPace::IsGrowing(0, 30 * 1024, ceiling)) << "a process seen first";
    EXPECT_FALSE(CMemoryLookPace::IsGrowing(30 * 1024, 31 * 1024, ceiling));
    EXPECT_TRUE(CMemoryLookPace::IsGrowing(30 * 1024, 40 * 1024, ceiling));
    EXPECT_FALSE(CMemoryLookPace::IsGrowing(40 * 1024, 30 * 1024, ceiling)) << "shrinking";
    EXPECT_TRUE(CMemoryLookPace::IsGrowing(ceiling / 2, ceiling / 2, ceiling))
        << "past half its ceiling, a process is watched closely however still";

    CMemoryLookPace pace;
    EXPECT_EQ(pace.Current(), CMemoryLookPace::kSoonestSeconds);
    std::vector<guint> idle;
    for (int i = 0; i < 6; ++i)
        idle.push_back(pace.Next(false));
    EXPECT_EQ(idle, (std::vector<guint>{2, 4, 8, 10, 10, 10}));
    EXPECT_EQ(pace.Next(true), CMemoryLookPace::kSoonestSeconds);
    pace.Next(false);
    pace.Hurry();
    EXPECT_EQ(pace.Current(), CMemoryLookPace::kSoonestSeconds);
}
