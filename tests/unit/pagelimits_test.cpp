#include "browser/rules/pagelimits.h"

#include <gtest/gtest.h>

using CDecision = browser::CPageDialogLimit::CDecision;

TEST(PageDialogLimit, OffersTheOptOutFromTheSecondDialogAndRefusesOnceSilenced) {
    browser::CPageDialogLimit limit;
    EXPECT_EQ(limit.OnDialog(), CDecision::show);
    EXPECT_EQ(limit.OnDialog(), CDecision::showWithOptOut);
    EXPECT_EQ(limit.OnDialog(), CDecision::showWithOptOut);
    limit.Silence();
    EXPECT_EQ(limit.OnDialog(), CDecision::refuse);
    EXPECT_EQ(limit.OnDialog(), CDecision::refuse);
    limit.OnNewPage();
    EXPECT_FALSE(limit.IsSilenced());
    EXPECT_EQ(limit.OnDialog(), CDecision::show);
}

TEST(PagePrintLimit, RefusesThePageOnlyAfterTheUserCancelledItsOwnDialog) {
    struct Case {
        const char* name;
        bool bByPage;
        bool bCancelled;
        bool bRefusedAfter;
    };
    const Case cases[] = {
        {"page's dialog cancelled", true, true, true},
        {"page's dialog printed", true, false, false},
        {"print command cancelled", false, true, false},
        {"print command printed", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        browser::CPagePrintLimit limit;
        EXPECT_TRUE(limit.AllowPagePrint());
        limit.OnDialogOpened(c.bByPage);
        EXPECT_FALSE(limit.AllowPagePrint()) << "one dialog at a time";
        limit.OnDialogClosed(c.bCancelled);
        EXPECT_EQ(limit.IsRefused(), c.bRefusedAfter);
        EXPECT_EQ(limit.AllowPagePrint(), !c.bRefusedAfter);
        limit.OnNewPage();
        EXPECT_TRUE(limit.AllowPagePrint()) << "a new page starts afresh";
    }
}

TEST(PagePrintLimit, ADialogLeftOpenAcrossANewPageStillCounts) {
    browser::CPagePrintLimit limit;
    limit.OnDialogOpened(false);
    limit.OnNewPage();
    EXPECT_FALSE(limit.AllowPagePrint());
    limit.OnDialogClosed(true);
    EXPECT_TRUE(limit.AllowPagePrint());
}
