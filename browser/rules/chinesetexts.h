// The texts that GTK and the web engine show for Trelvane (the print dialog,
// the file chooser, the engine's menus and messages) in Simplified Chinese,
// as Trelvane's own are, whatever language the desktop speaks: where the
// system has their translations, gettext finds them through the
// environment that GTK and the engine's processes start with.
#pragma once

#include "browser/rules/directpainting.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace browser {

// The language asked for first, whatever the user's LANGUAGE lists.
inline constexpr char kTextLanguage[] = "zh_CN";

// What to set before GTK starts, read through GET_ENV: LANGUAGE; and where
// the messages' locale is the C locale, under which gettext ignores LANGUAGE,
// the C locale in UTF-8, which it does not ignore: LC_MESSAGES, or LC_ALL
// when the user set that. MESSAGES_LOCALE is the locale the C library makes
// of the environment for messages ("C", "POSIX", "en_US.UTF-8"), nothing
// when it cannot make the user's locale at all (one that is not installed):
// every category then stays C, and LC_ALL is set. Nothing that already holds.
std::vector<CEngineSetting>
ChineseTextSettings(const std::function<const char*(const char*)>& getEnv,
                    const std::optional<std::string>& messagesLocale);

} // namespace browser
