// The pages shown in place of a page that cannot be shown, filled in from
// their template: every value escaped, a paragraph for each, the address
// only when there is one, and no placeholder left behind.
#include "browser/errorpages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

size_t Count(const std::string& text, std::string_view part) {
    size_t n = 0;
    for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
        ++n;
    return n;
}

struct PageCase {
    const char* name;
    std::string page;
    const char* title;
    size_t nParagraphs; // besides the address and the advice to reload
    bool bAddress;
};

TEST(ErrorPages, FillTheTemplate) {
    const PageCase cases[] = {
        {"stopped", browser::ProcessStoppedPage("http://a.test/", false), "页面已停止运行", 1,
         true},
        {"out of memory", browser::ProcessStoppedPage("http://a.test/", true), "页面已停止运行", 1,
         true},
        {"no address", browser::ProcessStoppedPage("", false), "页面已停止运行", 1, false},
        {"load failed", browser::LoadFailedPage("http://a.test/", "refused"), "无法打开此页面", 2,
         true},
        {"certificate", browser::UntrustedCertificatePage("https://a.test/"), "连接不安全", 2,
         true},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.page.rfind("<!doctype html>", 0), 0u);
        EXPECT_EQ(Count(c.page, std::string("<title>") + c.title + "</title>"), 1u);
        EXPECT_EQ(Count(c.page, std::string("<h1>") + c.title + "</h1>"), 1u);
        EXPECT_EQ(Count(c.page, "<p>"), c.nParagraphs + (c.bAddress ? 1 : 0) + 1);
        EXPECT_EQ(Count(c.page, "页面地址："), c.bAddress ? 1u : 0u);
        EXPECT_EQ(Count(c.page, "请在“导航”菜单中选择“刷新”重新加载此页面。"), 1u);
        EXPECT_EQ(Count(c.page, "{{"), 0u);
    }
}

TEST(ErrorPages, EscapeWhatComesFromOutside) {
    const std::string page = browser::LoadFailedPage("http://a.test/?q=<script>&x=\"1\"",
                                                     "<b>bad</b> & worse {{title}}");
    EXPECT_EQ(Count(page, "<script>"), 0u);
    EXPECT_EQ(Count(page, "<b>"), 0u);
    EXPECT_EQ(Count(page, "<code>http://a.test/?q=&lt;script&gt;&amp;x=&quot;1&quot;</code>"), 1u);
    EXPECT_EQ(Count(page, "详细信息：&lt;b&gt;bad&lt;/b&gt; &amp; worse {{title}}"), 1u);
}

} // namespace
