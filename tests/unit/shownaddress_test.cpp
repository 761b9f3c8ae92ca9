/*
 * Checks how an address is split into scheme, subdomains, site and rest, and how those parts are
 * shortened to fit a width. The code under test takes its site lookup and its text measure as
 * callables, so KnownSite and Characters stand in for a real suffix list and a real font and keep
 * the results exact. The fitting and narrowing tests start from the result of SplitShownAddress,
 * so a wrong split shows up there too.
 */
#include "browser/rules/shownaddress.h"

#include <glib.h>
#include <gtest/gtest.h>

namespace {

using browser::CShownAddress;

// The public-suffix list as far as these cases need it.
std::string KnownSite(std::string_view host) {
    // These compare the whole host, so the port and the user part have to be off before the
    // lookup. The port is put back on the site afterwards, giving "b.co.uk:8080".
    if (host == "a.b.co.uk" || host == "b.co.uk")
        return "b.co.uk";
    if (host.ends_with("taobao.com"))
        return "taobao.com";
    // Empty means the list has no answer, and the splitter falls back on its own rule.
    return "";
}

// One unit a character, as a monospaced font would measure.
int Characters(const CShownAddress& shown) {
    // Counts code points, not bytes: the ellipsis is three bytes in UTF-8 but takes one unit of
    // the budget.
    const std::string strWhole = shown.Whole();
    return static_cast<int>(g_utf8_strlen(strWhole.c_str(), -1));
}

TEST(ShownAddress, SplitsTheSiteOutOfTheHost) {
    struct Case {
        const char* uri;
        CShownAddress expected;
    };
    const Case cases[] = {
        {"https://www.taobao.com/cart", {"https://", "www.", "taobao.com", "/cart"}},
        {"http://a.b.co.uk:8080/x", {"http://", "a.", "b.co.uk:8080", "/x"}},
        // A name the list does not know: its last two labels.
        {"http://www.alipay.com.secure.attacker.test/pay",
         {"http://", "www.alipay.com.secure.", "attacker.test", "/pay"}},
        {"http://shop.attacker.test./", {"http://", "shop.", "attacker.test.", "/"}},
        {"http://attacker.test", {"http://", "", "attacker.test", ""}},
        {"http://localhost:8080/a", {"http://", "", "localhost:8080", "/a"}},
        // Addresses are all site: their last labels are no domain.
        {"https://127.0.0.1:4443/", {"https://", "", "127.0.0.1:4443", "/"}},
        {"http://[::1]:8080/a", {"http://", "", "[::1]:8080", "/a"}},
        {"http://[fe80::1.2.3.4]/", {"http://", "", "[fe80::1.2.3.4]", "/"}},
        // The user part is never shown, however much it looks like a site.
        {"http://www.taobao.com@attacker.test/", {"http://", "", "attacker.test", "/"}},
        {"http://u:p@www.taobao.com/", {"http://", "www.", "taobao.com", "/"}},
        {"about:blank", {"about:blank", "", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(browser::SplitShownAddress(c.uri, KnownSite).Whole(), c.expected.Whole())
            << c.uri;
    for (const Case& c : cases) {
        const CShownAddress shown = browser::SplitShownAddress(c.uri, KnownSite);
        EXPECT_EQ(shown.strSubdomains, c.expected.strSubdomains) << c.uri;
        EXPECT_EQ(shown.strSite, c.expected.strSite) << c.uri;
        EXPECT_EQ(shown.strRest, c.expected.strRest) << c.uri;
    }
}

TEST(ShownAddress, AListAnswerThatIsNoEndOfTheHostIsNotTaken) {
    // Gives the same answer for each host. The first host below does end in that text, but in the
    // middle of a label, so a plain suffix comparison would wrongly accept it; the last two labels
    // are used instead.
    const auto lying = [](std::string_view) { return std::string("taobao.com"); };
    EXPECT_EQ(browser::SplitShownAddress("http://x.nottaobao.com/", lying).strSite,
              "nottaobao.com");
    EXPECT_EQ(browser::SplitShownAddress("http://evil.test/", lying).strSite, "evil.test");
    bool bAsked = false;
    browser::SplitShownAddress("http://10.0.0.1/", [&](std::string_view) {
        bAsked = true;
        return std::string();
    });
    EXPECT_FALSE(bAsked) << "an IP address is no name to look up";
}

TEST(ShownAddress, GivesWayHostFirstThenPathAndNeverTheSite) {
    const std::string strLong = "http://www.alipay.com.secure-login-verify-account."
                                "secure-login-verify-account.attacker.test/pay/confirm";
    struct Case {
        std::string uri;
        int nBudget;
        const char* expected;
    };
    // The path shrinks first, down to "/…", then the subdomains lose characters from the left,
    // then the scheme goes, and last the site is cut from the left. For the long address at 40
    // that is 7 for the scheme, 1 for the dots, 17 of subdomains, 13 of site and 2 for "/…". A
    // rest of "/a" stays as it is, because "/…" would save nothing.
    const Case cases[] = {
        {strLong, 200, nullptr}, // room enough: all of it
        {"http://www.taobao.com/go/chn/tbk_channel/page.php?pid=1", 32,
         "http://www.taobao.com/go/chn/tb…"},
        {strLong, 40, "http://…n-verify-account.attacker.test/…"},
        {strLong, 29, "http://…count.attacker.test/…"},
        {strLong, 23, "http://…attacker.test/…"},
        // Less room than the site and its dots: the scheme goes, then the
        // site keeps its end.
        {strLong, 17, "…attacker.test/…"},
        {strLong, 10, "…er.test/…"},
        {"http://attacker.test", 16, "attacker.test"},
        // The port is the site's.
        {"http://attacker.test:8080/a", 22, "attacker.test:8080/a"},
        {"http://attacker.test:8080/ab", 20, "attacker.test:8080/…"},
        {"http://attacker.test:8080/a", 19, "…tacker.test:8080/a"},
        {"data:text/html,<p>long</p>", 12, "data:text/h…"},
        // Characters, not bytes, are cut.
        {"http://shop.test/活动/优惠", 20, "http://shop.test/活动…"},
    };
    for (const Case& c : cases) {
        const CShownAddress shown = browser::SplitShownAddress(c.uri, KnownSite);
        const CShownAddress fitted = browser::FitShownAddress(shown, c.nBudget, Characters);
        EXPECT_EQ(fitted.Whole(), c.expected ? c.expected : c.uri) << c.uri << " in " << c.nBudget;
        // At most the budget, not equal to it: dropping the scheme frees seven units at once, so a
        // budget of 16 can end in a text of 13.
        EXPECT_LE(Characters(fitted), c.nBudget) << c.uri << " in " << c.nBudget;
    }
}

TEST(ShownAddress, NarrowestKeepsTheSiteAndWhereThePathStarts) {
    const CShownAddress shown =
        browser::SplitShownAddress("https://login.www.taobao.com:8443/a/b?c", KnownSite);
    // The second address has no subdomains and only "/" for a path, so there is nothing for dots
    // to replace and it comes back unchanged.
    EXPECT_EQ(browser::NarrowestShownAddress(shown).Whole(), "https://…taobao.com:8443/…");
    EXPECT_EQ(
        browser::NarrowestShownAddress(browser::SplitShownAddress("http://shop.test/", KnownSite))
            .Whole(),
        "http://shop.test/");
}

} // namespace
