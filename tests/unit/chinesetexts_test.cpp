// The environment that makes GTK's and the engine's texts Chinese: LANGUAGE
// always, and a locale gettext honours it under only where the user's is C.
#include "browser/rules/chinesetexts.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

using Settings = std::vector<browser::CEngineSetting>;

Settings For(const std::map<std::string, std::string>& environment,
             const std::optional<std::string>& messagesLocale) {
    return browser::ChineseTextSettings(
        [&](const char* name) -> const char* {
            auto it = environment.find(name);
            return it == environment.end() ? nullptr : it->second.c_str();
        },
        messagesLocale);
}

TEST(ChineseTexts, LanguageFirstAndALocaleThatHonoursIt) {
    const browser::CEngineSetting language{"LANGUAGE", "zh_CN"};
    const struct {
        const char* what;
        std::map<std::string, std::string> environment;
        std::optional<std::string> messagesLocale;
        Settings expected;
    } cases[] = {
        {"an English desktop",
         {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "en_US:en"}},
         "en_US.UTF-8",
         {language}},
        {"a German one without LANGUAGE", {{"LANG", "de_DE.UTF-8"}}, "de_DE.UTF-8", {language}},
        {"Chinese already", {{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "zh_CN"}}, "zh_CN.UTF-8", {}},
        {"Traditional Chinese first",
         {{"LANG", "zh_TW.UTF-8"}, {"LANGUAGE", "zh_TW:zh"}},
         "zh_TW.UTF-8",
         {language}},
        {"no locale at all", {}, "C", {language, {"LC_MESSAGES", "C.UTF-8"}}},
        {"LANG=POSIX", {{"LANG", "POSIX"}}, "POSIX", {language, {"LC_MESSAGES", "C.UTF-8"}}},
        {"LC_ALL=C wins over everything",
         {{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C"}},
         "C",
         {language, {"LC_ALL", "C.UTF-8"}}},
        {"an empty LC_ALL counts as unset",
         {{"LC_ALL", ""}, {"LANG", "C"}},
         "C",
         {language, {"LC_MESSAGES", "C.UTF-8"}}},
        {"C.UTF-8 is honoured as it is", {{"LANG", "C.UTF-8"}}, "C.UTF-8", {language}},
        {"a locale that is not installed",
         {{"LANG", "en_US.UTF-8"}},
         std::nullopt,
         {language, {"LC_ALL", "C.UTF-8"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(For(c.environment, c.messagesLocale), c.expected) << c.what;
}

} // namespace
