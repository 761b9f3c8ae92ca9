// Addresses: which name a scheme, how a typed one is completed, and where a
// page's new window may go.
#include "browser/rules/address.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Address, HomeAddressMustNavigate) {
    const struct {
        const char* address;
        bool bAllowed;
    } cases[] = {
        // Loaded over http or https, or the empty page.
        {"", true},
        {"   ", true},
        {"http://shop.test/", true},
        {"HTTPS://Shop.Test/", true},
        {"http:shop.test", true},
        {"www.example.com/店铺", true},
        {"localhost:8080", true},
        {"shop.test:81/cart", true},
        {"//cdn.test/a", true},
        {"  http://shop.test/ \t", true},
        {"about:blank", true},
        {"About:Blank#x", true},
        {"about:blank?q", true},
        {"javascript:1", true}, // a host "javascript" at port 1, loaded over http
        // Script, inline documents, local files and anything else.
        {"javascript:location='//e.t/'+document.cookie;0", false},
        {"JavaScript:alert(1)", false},
        {"JAVASCRIPT:alert(1)", false},
        {" javascript:alert(1)", false},
        {"\x01\x1fjavascript:alert(1)", false},
        {"\njavascript:alert(1)", false},
        {"java\tscript:alert(1)", false},
        {"java\nscript:alert(1)", false},
        {"javascript:1\t/alert(document.cookie)//", false},
        {"javascript:/x", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"DATA:text/html,x", false},
        {"file:///etc/passwd", false},
        {"blob:http://shop.test/1", false},
        {"about:config", false},
        {"about:blankx", false},
        {"about:", false},
        {"mailto:a@shop.test", false},
        {"view-source:http://shop.test/", false},
        {"ftp://shop.test/", false},
        {"x-shop:item", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(browser::IsNavigableHomeAddress(c.address), c.bAllowed);
    }
}

TEST(Address, CompletesAnAddressWithoutAScheme) {
    const struct {
        const char* typed;
        bool bHasScheme;
        const char* loaded;
    } cases[] = {
        {"", false, ""},
        {"www.example.com", false, "http://www.example.com"},
        {"www.example.com/", false, "http://www.example.com/"},
        {"shop.test/cart?id=1#top", false, "http://shop.test/cart?id=1#top"},
        {"localhost:8080", false, "http://localhost:8080"},
        {"localhost:8080/", false, "http://localhost:8080/"},
        {"shop.test:81/cart", false, "http://shop.test:81/cart"},
        {"shop.test:81?q=1", false, "http://shop.test:81?q=1"},
        {"127.0.0.1:8000", false, "http://127.0.0.1:8000"},
        {"[::1]:8080/", false, "http://[::1]:8080/"},
        {"user@shop.test", false, "http://user@shop.test"},
        {"//cdn.test/a", false, "http://cdn.test/a"},
        {"  www.example.com \t", false, "http://www.example.com"},
        {"淘宝.test/首页", false, "http://淘宝.test/首页"},
        {"http://www.example.com/", true, "http://www.example.com/"},
        {"HTTPS://Shop.Test/", true, "HTTPS://Shop.Test/"},
        {"http:shop.test", true, "http:shop.test"},
        {"file:///tmp/index.html", true, "file:///tmp/index.html"},
        {"about:blank", true, "about:blank"},
        {"mailto:a@shop.test", true, "mailto:a@shop.test"},
        {"view-source:http://a.test/", true, "view-source:http://a.test/"},
        {"git+ssh://host/repo", true, "git+ssh://host/repo"},
        {"x-shop.v2:item", true, "x-shop.v2:item"},
        {"   ", false, "   "},
        {"1shop:path", false, "http://1shop:path"}, // a scheme begins with a letter
        {"sho p:x", false, "http://sho p:x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(browser::AddressHasScheme(c.typed), c.bHasScheme);
        EXPECT_EQ(browser::CompleteAddress(c.typed), c.loaded);
    }
}

TEST(Address, NewWindowRequestsGoWhereTheirSchemeAllows) {
    using T = browser::CWindowRequestTarget;
    const struct {
        const char* address;
        T target;
    } cases[] = {
        {"http://shop.test/item", T::popup},
        {"https://pay.test/", T::popup},
        {"HTTPS://PAY.TEST/", T::popup},
        {"about:blank", T::popup},
        {"about:blank#top", T::popup},
        {"", T::popup},
        {"mailto:service@shop.test?subject=x", T::mailHandler},
        {"MAILTO:service@shop.test", T::mailHandler},
        {"about:config", T::refused},
        {"about:blankx", T::refused},
        {"file:///etc/passwd", T::refused},
        {"data:text/html,<p>x</p>", T::refused},
        {"javascript:alert(1)", T::refused},
        {"blob:http://shop.test/1234", T::refused}, // no opener of that origin
        {"data:application/pdf;base64,JVBERi0=", T::document},
        {"data:image/png;base64,iVBORw0K", T::document},
        {"DATA: Image/JPEG ,x", T::document},
        {"data:image/svg+xml,<svg onload=alert(1)>", T::refused},
        {"data:text/javascript,alert(1)", T::refused},
        {"data:,plain", T::refused},
        {"data:application/pdfx,x", T::refused},
        {"trelvane-test://open", T::refused},
        {"ftp://files.test/", T::refused},
        {"httpx://shop.test/", T::refused},
        {"http", T::refused},
        {"shop.test/item", T::refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(browser::ClassifyWindowRequest(c.address), c.target);
    }
}

TEST(Address, ABlobOpensOnlyForAnOpenerOfItsOrigin) {
    using T = browser::CWindowRequestTarget;
    const struct {
        const char* address;
        const char* opener;
        T target;
    } cases[] = {
        {"blob:http://shop.test/6c1f", "http://shop.test/order?id=7", T::document},
        {"blob:http://SHOP.test:80/6c1f", "http://shop.test/", T::document},
        {"blob:https://shop.test/6c1f", "https://shop.test:443/invoice", T::document},
        {"blob:http://shop.test/6c1f", "https://shop.test/", T::refused},
        {"blob:http://shop.test:8080/6c1f", "http://shop.test/", T::refused},
        {"blob:http://evil.test/6c1f", "http://shop.test/", T::refused},
        {"blob:http://shop.test.evil.test/6c1f", "http://shop.test/", T::refused},
        {"blob:http://shop.test/6c1f", "", T::refused},
        {"blob:null/6c1f", "about:blank", T::refused},
        {"blob:file:///6c1f", "file:///home/a.html", T::refused},
        // The opener's page is no blob's origin by its address alone.
        {"blob:http://shop.test/6c1f", "blob:http://shop.test/1", T::document},
        {"blob:http://shop.test/6c1f", "data:text/html,http://shop.test/", T::refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " from " + c.opener);
        EXPECT_EQ(browser::ClassifyWindowRequest(c.address, c.opener), c.target);
    }
}

TEST(Address, OnlyPdfsAndPicturesAreDocuments) {
    for (const char* type :
         {"application/pdf", "image/png", "IMAGE/JPEG; charset=x", "image/gif", "image/webp"})
        EXPECT_TRUE(browser::IsDocumentType(type)) << type;
    for (const char* type : {"text/html", "image/svg+xml", "application/xhtml+xml", "text/plain",
                             "application/javascript", "", "image/", "application/pdf+html"})
        EXPECT_FALSE(browser::IsDocumentType(type)) << type;
}

TEST(Address, NavigationsToSchemesTheEngineDoesNotLoadAreRefused) {
    using T = browser::CNavigationTarget;
    const struct {
        const char* address;
        T target;
    } cases[] = {
        {"http://shop.test/", T::engine},
        {"HTTPS://pay.test/", T::engine},
        {"file:///tmp/a.html", T::engine},
        {"data:text/html,x", T::engine},
        {"blob:http://shop.test/1", T::engine},
        {"about:blank", T::engine},
        {"", T::engine},
        {"mailto:service@shop.test", T::mailHandler},
        {"trelvane-test://open", T::refused},
        {"tel:+8610", T::refused},
        {"tel:12345", T::refused},
        {"shop.test:81/cart", T::refused}, // as pages give them, addresses are whole
        {"ms-settings:", T::refused},
        {"steam://run/1", T::refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(browser::ClassifyNavigation(c.address), c.target);
    }
}

} // namespace
