// Windows other programs ask the running browser to open: the limit per
// minute, and the addresses that wait for the user.
#include "browser/rules/forwardedopen.h"

#include <gtest/gtest.h>

namespace {

using browser::CForwardedWindowLimit;
using browser::CWaitingAddresses;

constexpr int64_t kSecond = int64_t{1000} * 1000;

TEST(ForwardedWindowLimit, TwentyWindowsInAnyMinute) {
    CForwardedWindowLimit limit;
    // A burst: twenty open, the rest of the minute none.
    for (size_t i = 0; i < CForwardedWindowLimit::kMaxWindows; ++i)
        EXPECT_TRUE(limit.Allow(int64_t(i) * 1000)) << i;
    EXPECT_FALSE(limit.Allow(kSecond));
    EXPECT_FALSE(limit.Allow(int64_t{59} * kSecond));
    // A minute after the first, one more; the rest only as the others age.
    EXPECT_TRUE(limit.Allow(int64_t{60} * kSecond));
    EXPECT_FALSE(limit.Allow(int64_t{60} * kSecond + 500));
    EXPECT_TRUE(limit.Allow(int64_t{60} * kSecond + 1000));
    // Refused requests do not count: a steady caller gets twenty a minute.
    CForwardedWindowLimit steady;
    size_t nOpened = 0;
    for (int64_t t = 0; t < int64_t{10} * 60 * kSecond; t += kSecond)
        nOpened += steady.Allow(t) ? 1 : 0;
    EXPECT_EQ(nOpened, 10 * CForwardedWindowLimit::kMaxWindows);
}

TEST(WaitingAddresses, KeepsAHundredAndCountsTheRest) {
    CWaitingAddresses waiting;
    for (int i = 0; i < 130; ++i)
        waiting.Add("http://shop.test/" + std::to_string(i));
    ASSERT_EQ(waiting.GetAddresses().size(), CWaitingAddresses::kMaxKept);
    EXPECT_EQ(waiting.GetAddresses().front(), "http://shop.test/0");
    EXPECT_EQ(waiting.GetDropped(), 30u);
    EXPECT_EQ(browser::WaitingAddressesText(waiting),
              "其他程序在短时间内要求打开太多窗口。以下 100 个网址尚未打开：");
    const std::string list = browser::WaitingAddressesList(waiting, 2);
    EXPECT_EQ(list, "http://shop.test/0\nhttp://shop.test/1\n……另有 98 个\n"
                    "（另有 30 个网址过多，已忽略）");
    EXPECT_EQ(waiting.Take().size(), CWaitingAddresses::kMaxKept);
    EXPECT_TRUE(waiting.GetAddresses().empty());
    EXPECT_EQ(waiting.GetDropped(), 0u);
    waiting.Add("http://shop.test/again");
    EXPECT_EQ(browser::WaitingAddressesList(waiting), "http://shop.test/again");
}

TEST(WaitingAddresses, ShowsTheRealHostAndNoUserPart) {
    const struct {
        const char* address;
        const char* shown;
    } cases[] = {
        {"http://shop.test/cart?id=1", "http://shop.test/cart?id=1"},
        {"http://аlipay.test/login", "http://xn--lipay-3ve.test/login"},
        {"http://www.alipay.com:pw@attacker.test/pay", "http://attacker.test/pay"},
        {"not an address", "not an address"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(browser::ForwardedAddressForDisplay(c.address), c.shown) << c.address;
}

} // namespace
