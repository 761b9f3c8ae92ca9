// Code page 936 (GBK), the bytes that leave the program.
#include "framework/core/codepage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

TEST(CodePage936, ConvertsTextTheCodePageHolds) {
    const struct {
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {"中文", "\xD6\xD0\xCE\xC4"},
        {"", ""},
        {"http://www.taobao.com/?q=1", "http://www.taobao.com/?q=1"},
        {"天猫 tmall", "\xCC\xEC\xC3\xA8 tmall"},
        {"，", "\xA3\xAC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(AfxToCodePage936(c.utf8), std::optional(c.bytes));
        EXPECT_EQ(AfxFromCodePage936(c.bytes), c.utf8);
    }
}

TEST(CodePage936, TextOutsideTheCodePageGivesNothing) {
    for (const std::string utf8 : {"😀", "http://shop/😀", "\xE0\xB8\x81" /* Thai */}) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(AfxToCodePage936(utf8), std::nullopt);
    }
}

TEST(CodePage936, InvalidBytesComeOutAsReplacementCharacters) {
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"a\xD6", "a\xEF\xBF\xBD"},         // lead byte with nothing after it
        {"\x80z", "€z"},                    // the euro sign, a byte of its own
        {"\xFF\xD6\xD0", "\xEF\xBF\xBD中"}, // neither is 0xFF
        {"ab\0cd"s, "ab\0cd"s},             // NUL is a character like any other
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(AfxFromCodePage936(c.bytes), c.utf8);
    }
}

TEST(CodePage936, PrefixNeverEndsInsideADoubleByteCharacter) {
    const std::string zhongwen = "\xD6\xD0\xCE\xC4"; // 中文: both bytes of 中 are lead bytes
    const std::string kao = "\x81\x40";              // 丂: its second byte is ASCII '@'
    const struct {
        std::string bytes;
        size_t nMax;
        size_t nPrefix;
    } cases[] = {
        {zhongwen, 0, 0},
        {zhongwen, 1, 0},
        {zhongwen, 2, 2},
        {zhongwen, 3, 2},
        {zhongwen, 4, 4},
        {zhongwen, 50, 4},
        {"a" + zhongwen, 2, 1},
        {"a" + zhongwen, 3, 3},
        {kao + "@", 1, 0},
        {kao + "@", 2, 2},
        {kao + "@", 3, 3},
        {std::string(49, 'x') + zhongwen, 50, 49},
        {std::string(48, 'x') + zhongwen, 50, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.bytes) << " max " << c.nMax);
        EXPECT_EQ(AfxCodePage936Prefix(c.bytes, c.nMax), c.nPrefix);
    }
}

} // namespace
