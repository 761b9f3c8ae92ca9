#include "browser/rules/pagesecurity.h"

#include <gtest/gtest.h>

namespace {

TEST(PageSecurity, StateForSchemeAndCertificate) {
    struct Case {
        const char* uri;
        bool bHasTlsInfo;
        bool bErrors;
        browser::CPageSecurity expected;
    };
    const Case cases[] = {
        {"https://pay.test/", true, false, browser::CPageSecurity::secure},
        {"HTTPS://pay.test/", true, false, browser::CPageSecurity::secure},
        {"https://pay.test/", true, true, browser::CPageSecurity::certificateError},
        // Our page in place of an untrusted site: no certificate, an error seen.
        {"https://pay.test/", false, true, browser::CPageSecurity::certificateError},
        {"https://pay.test/", false, false, browser::CPageSecurity::insecure},
        {"http://pay.test/", false, false, browser::CPageSecurity::insecure},
        // A certificate never makes another scheme secure.
        {"http://pay.test/", true, false, browser::CPageSecurity::insecure},
        {"about:blank", false, false, browser::CPageSecurity::insecure},
        {"httpsx://pay.test/", true, false, browser::CPageSecurity::insecure},
        {"https", true, false, browser::CPageSecurity::insecure},
    };
    for (const Case& c : cases)
        EXPECT_EQ(browser::ClassifyPageSecurity(c.uri, c.bHasTlsInfo, c.bErrors), c.expected)
            << c.uri;
}

TEST(PageSecurity, Texts) {
    EXPECT_STREQ(browser::PageSecurityText(browser::CPageSecurity::secure), "安全连接");
    EXPECT_STREQ(browser::PageSecurityText(browser::CPageSecurity::insecure), "不安全");
    EXPECT_STREQ(browser::PageSecurityText(browser::CPageSecurity::certificateError), "证书错误");
}

TEST(PageSecurity, SplitsTheHostOut) {
    struct Case {
        const char* uri;
        const char* prefix;
        const char* host;
        const char* rest;
    };
    const Case cases[] = {
        {"http://attacker.test/alipay/login?x=1#a", "http://", "attacker.test",
         "/alipay/login?x=1#a"},
        {"https://pay.test:8443", "https://", "pay.test:8443", ""},
        {"https://127.0.0.1:4443/", "https://", "127.0.0.1:4443", "/"},
        {"http://[::1]:8080/a", "http://", "[::1]:8080", "/a"},
        {"http://shop.test?q=1", "http://", "shop.test", "?q=1"},
        // A user name that looks like a host is not shown as one.
        {"http://www.alipay.com:443@attacker.test/pay", "http://", "attacker.test", "/pay"},
        {"http://a@b@attacker.test/", "http://", "attacker.test", "/"},
        // "@" after the host is part of the path.
        {"http://attacker.test/@alipay.com", "http://", "attacker.test", "/@alipay.com"},
        {"about:blank", "about:blank", "", ""},
        {"mailto:a@b.test", "mailto:a@b.test", "", ""},
        {"data:text/html,x://y", "data:text/html,x://y", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const browser::CAddressParts parts = browser::SplitAddress(c.uri);
        EXPECT_EQ(parts.strPrefix, c.prefix) << c.uri;
        EXPECT_EQ(parts.strHost, c.host) << c.uri;
        EXPECT_EQ(parts.strRest, c.rest) << c.uri;
    }
}

} // namespace
