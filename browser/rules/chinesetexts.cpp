#include "browser/rules/chinesetexts.h"

namespace browser {

namespace {

constexpr char kUtf8CLocale[] = "C.UTF-8";

bool IsSet(const char* value) {
    return value && *value;
}

} // namespace

std::vector<CEngineSetting>
ChineseTextSettings(const std::function<const char*(const char*)>& getEnv,
                    const std::optional<std::string>& messagesLocale) {
    std::vector<CEngineSetting> settings;
    const char* language = getEnv("LANGUAGE");
    if (!language || std::string_view(language) != kTextLanguage)
        settings.push_back({"LANGUAGE", kTextLanguage});
    if (!messagesLocale)
        settings.push_back({"LC_ALL", kUtf8CLocale});
    else if (*messagesLocale == "C" || *messagesLocale == "POSIX")
        settings.push_back({IsSet(getEnv("LC_ALL")) ? "LC_ALL" : "LC_MESSAGES", kUtf8CLocale});
    return settings;
}

} // namespace browser
