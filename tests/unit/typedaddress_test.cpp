// The address bar's reading of typed text: what opens, what is refused and
// what is no address at all.
#include "browser/rules/typedaddress.h"

#include <gtest/gtest.h>

namespace {

using browser::CTypedAddress;
using browser::ReadTypedAddress;

TEST(TypedAddress, OpensAddressesAndCompletesThoseWithoutAScheme) {
    const struct {
        const char* text;
        const char* loaded;
    } cases[] = {
        // With a scheme of the web, as typed.
        {"http://shop.test/cart", "http://shop.test/cart"},
        {"  HTTPS://Shop.Test/ ", "HTTPS://Shop.Test/"},
        {"about:blank", "about:blank"},
        // Without one, over http.
        {"www.shop.test", "http://www.shop.test"},
        {"www.shop.test/搜索?q=苹果 手机", "http://www.shop.test/搜索?q=苹果 手机"},
        {"淘宝.中国", "http://淘宝.中国"},
        {"shop.test.", "http://shop.test."},
        {"localhost", "http://localhost"},
        {"LocalHost/cart", "http://LocalHost/cart"},
        {"localhost:8080", "http://localhost:8080"},
        {"intranet:8080/orders", "http://intranet:8080/orders"},
        {"127.0.0.1", "http://127.0.0.1"},
        {"10.1.2.3:81", "http://10.1.2.3:81"},
        {"[::1]:8080/", "http://[::1]:8080/"},
        {"::1", "http://[::1]/"},
        {"fe80::1", "http://[fe80::1]/"},
        {"user@shop.test", "http://user@shop.test"},
        {"//cdn.shop.test/a.js", "http://cdn.shop.test/a.js"},
        {"javascript:1", "http://javascript:1"}, // the host "javascript" at port 1
    };
    for (const auto& c : cases) {
        const CTypedAddress typed = ReadTypedAddress(c.text);
        EXPECT_EQ(typed.kind, CTypedAddress::open) << c.text;
        EXPECT_EQ(typed.strAddress, c.loaded) << c.text;
    }
}

TEST(TypedAddress, RefusesEveryOtherScheme) {
    for (const char* text : {
             "javascript:alert(1)",
             "JavaScript:alert('苹果 手机')",
             " java\tscript:alert(1)",
             "file:///etc/passwd",
             "data:text/html,<script>alert(1)</script>",
             "about:config",
             "mailto:service@shop.test",
             "blob:http://shop.test/1",
             "trelvane-test://open",
             "view-source:http://shop.test/",
         }) {
        const CTypedAddress typed = ReadTypedAddress(text);
        EXPECT_EQ(typed.kind, CTypedAddress::refused) << text;
    }
    EXPECT_EQ(ReadTypedAddress("  file:///etc/passwd ").strAddress, "file:///etc/passwd");
}

TEST(TypedAddress, WordsAreNoAddress) {
    for (const char* text : {
             "",
             "   ",
             "苹果 手机",
             "hello",
             "苹果",
             "hello world.com",
             "shop .test",
             "1.2.3",
             "42",
             "shop..test",
             ".shop.test",
             "shop.test:123456",
             "<b>.test",
             "[::1",
             "[shop.test]",
             "@",
             ":8080",
         }) {
        const CTypedAddress typed = ReadTypedAddress(text);
        EXPECT_EQ(typed.kind, CTypedAddress::notAnAddress) << text;
        EXPECT_EQ(typed.strAddress, "") << text;
    }
}

} // namespace
