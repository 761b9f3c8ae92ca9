// The web address a start may be given in place of a document.
#include "browser/rules/startaddress.h"

#include <gtest/gtest.h>

namespace {

TEST(StartAddress, OnlyAbsoluteWebAddressesOpen) {
    const struct {
        const char* argument;
        bool bAddress;
    } cases[] = {
        {"http://shop.test/", true},
        {"https://shop.test/item?id=7#reviews", true},
        {"HTTPS://Shop.Test:8443/cart", true},
        {"http://user@shop.test/", true},
        {"http://[::1]:8080/", true},
        {"http://xn--fiqs8s.test/%E5%BA%97", true},
        // International hosts and paths, as people write them.
        {"http://аlipay.test/login", true},
        {"http://店铺.test/", true},
        {"https://shop.test/搜索?q=苹果", true},
        // Documents, and addresses of other kinds.
        {"", false},
        {"报告.doc", false},
        {"/home/user/http://shop.test/", false},
        {"ftp://files.test/a", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"about:blank", false},
        {"mailto:a@b.test", false},
        // Nothing to complete or guess: a host alone, or no host.
        {"shop.test", false},
        {"localhost:8080", false},
        {"javascript:1", false},
        {"http:shop.test", false},
        {"http:/shop.test", false},
        {"http://", false},
        // Read differently by the engine than as given.
        {" http://shop.test/", false},
        {"http://shop.test/ ", false},
        {"http://shop.test/a b", false},
        {"ht\ttp://shop.test/", false},
        {"http://shop.test/\n", false},
        {"http://shop.test/\u3000", false},        // an ideographic space
        {"http://shop\u200b.test/", false},        // a zero-width space
        {"http://shop.test/\u202egpj.exe", false}, // right-to-left override
        {"http://shop.test/\xc3", false},          // no UTF-8
        {"http://\xe5\xba.test/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(browser::IsWebAddressArgument(c.argument), c.bAddress) << c.argument;
}

} // namespace
