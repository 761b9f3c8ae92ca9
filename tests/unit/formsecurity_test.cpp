#include "browser/rules/formsecurity.h"

#include <gtest/gtest.h>

namespace {

struct FormCase {
    const char* from;
    const char* to;
    bool insecure;
};

TEST(FormSecurity, OnlyAnHttpsPageSendingToHttpIsAsked) {
    const FormCase cases[] = {
        {"https://shop.test/cart", "http://evil.test/steal", true},
        {"HTTPS://shop.test/", "HTTP://evil.test/", true},
        {"https://shop.test/", "http://shop.test/pay", true},
        {"https://shop.test/", "https://pay.test/", false},
        {"http://shop.test/", "http://evil.test/", false},
        {"http://shop.test/", "https://pay.test/", false},
        {"https://shop.test/", "httpx://evil.test/", false},
        {"https://shop.test/", "about:blank", false},
        {"", "http://evil.test/", false},
        {"httpsx://shop.test/", "http://evil.test/", false},
    };
    for (const FormCase& c : cases)
        EXPECT_EQ(browser::IsInsecureFormSubmission(c.from, c.to), c.insecure)
            << c.from << " -> " << c.to;
}

} // namespace
