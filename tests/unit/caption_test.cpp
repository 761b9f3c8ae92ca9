// The frame caption: the document title, " - ", the window title, in at
// most 515 bytes of valid UTF-8.
#include "framework/core/caption.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <string>

namespace {

constexpr std::string_view kSuffix = " - Trelvane"; // 11 bytes
constexpr size_t kMax = 515;

std::string Repeat(std::string_view s, size_t n) {
    std::string r;
    for (size_t i = 0; i < n; ++i)
        r += s;
    return r;
}

TEST(Caption, TitleThatFitsIsShownWhole) {
    const std::string ascii504(kMax - kSuffix.size(), 'x');
    const std::string chinese504 = Repeat("中", (kMax - kSuffix.size()) / 3);
    for (const std::string& title : {std::string("无标题"), std::string("百度一下，你就知道"),
                                     std::string(), ascii504, chinese504}) {
        SCOPED_TRACE(title.size());
        const std::string caption = AfxComposeCaption(title, "Trelvane");
        EXPECT_EQ(caption, title + std::string(kSuffix));
        EXPECT_LE(caption.size(), kMax);
    }
}

TEST(Caption, LongTitleIsCutAtACharacterAndEndsWithEllipsis) {
    const struct {
        const char* name;
        std::string title;
    } cases[] = {
        {"one byte too long", std::string(kMax - kSuffix.size() + 1, 'x')},
        {"very long", std::string(5000, 'y')},
        {"Chinese", Repeat("淘宝", 200)},
        {"Chinese after one byte", "a" + Repeat("中", 200)},
        {"Chinese after two bytes", "ab" + Repeat("中", 200)},
        {"four-byte characters", "a" + Repeat("😀", 200)},
        {"mixed", Repeat("页面 Title ", 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string caption = AfxComposeCaption(c.title, "Trelvane");
        EXPECT_LE(caption.size(), kMax);
        EXPECT_TRUE(g_utf8_validate(caption.data(), static_cast<gssize>(caption.size()), nullptr));
        const std::string tail = "…" + std::string(kSuffix);
        ASSERT_GE(caption.size(), tail.size());
        EXPECT_EQ(caption.substr(caption.size() - tail.size()), tail);
        // What is left of the title is its beginning, as long as the limit
        // allows: at most one character (up to 4 bytes) shorter.
        const std::string kept = caption.substr(0, caption.size() - tail.size());
        EXPECT_EQ(c.title.compare(0, kept.size(), kept), 0);
        EXPECT_GT(kept.size() + 4, kMax - tail.size());
    }
}

} // namespace
