// The address bar's reading of typed text: what opens, what is refused and
// what is no address at all.
#include "browser/rules/typedaddress.h"

#include <gtest/gtest.h>

namespace {

using browser::CTypedAddress;
using browser::ReadTypedAddress;

constexpr char kSearch[] = "https://s.shop.test/search?q=%s";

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
        // The same words search the shop once there is a search page.
        EXPECT_EQ(ReadTypedAddress(text, kSearch).kind, CTypedAddress::search) << text;
    }
    for (const char* nothing : {"", "   ", "\t\n"})
        EXPECT_EQ(ReadTypedAddress(nothing, kSearch).kind, CTypedAddress::notAnAddress);
}

TEST(TypedAddress, WordsGoToTheSearchPagePercentEncodedAsUtf8) {
    const struct {
        const char* text;
        const char* searchAddress;
        const char* loaded;
    } cases[] = {
        {"苹果手机", kSearch, "https://s.shop.test/search?q=%E8%8B%B9%E6%9E%9C%E6%89%8B%E6%9C%BA"},
        {"  iphone 15 ", kSearch, "https://s.shop.test/search?q=iphone%2015"},
        // What would end the query or start another parameter is encoded.
        {"a&b=c#d+e%f", kSearch, "https://s.shop.test/search?q=a%26b%3Dc%23d%2Be%25f"},
        {"x-y_z.~", kSearch, "https://s.shop.test/search?q=x-y_z.~"},
        {"<script>alert(1)</script>", kSearch,
         "https://s.shop.test/search?q=%3Cscript%3Ealert%281%29%3C%2Fscript%3E"},
        {"手机 壳", "http://shop.test/s/%s?from=bar&q=%s",
         "http://shop.test/s/"
         "%E6%89%8B%E6%9C%BA%20%E5%A3%B3?from=bar&q=%E6%89%8B%E6%9C%BA%20%E5%A3%B3"},
        {"words", "HTTPS://s.shop.test/?q=%s", "HTTPS://s.shop.test/?q=words"},
    };
    for (const auto& c : cases) {
        const CTypedAddress typed = ReadTypedAddress(c.text, c.searchAddress);
        EXPECT_EQ(typed.kind, CTypedAddress::search) << c.text;
        EXPECT_EQ(typed.strAddress, c.loaded) << c.text;
    }
    // Addresses and refused schemes are never searched for.
    EXPECT_EQ(ReadTypedAddress("shop.test/苹果", kSearch).kind, CTypedAddress::open);
    EXPECT_EQ(ReadTypedAddress("javascript:alert('苹果 手机')", kSearch).kind,
              CTypedAddress::refused);
}

TEST(TypedAddress, ASearchPageThatIsNoWebAddressSearchesNothing) {
    for (const char* searchAddress : {
             "https://s.shop.test/search",
             "javascript:alert('%s')",
             "file:///tmp/%s",
             "data:text/html,%s",
             "%s",
             "s.shop.test/?q=%s",
         }) {
        EXPECT_EQ(browser::SearchAddress(searchAddress, "苹果"), "") << searchAddress;
        EXPECT_EQ(ReadTypedAddress("苹果", searchAddress).kind, CTypedAddress::notAnAddress)
            << searchAddress;
    }
}

} // namespace
