// The scripts the browser runs in pages and the template of its own pages:
// files under browser/web/, compiled into the program when it is built (see
// cmake/EmbedText.cmake), so using one reads no file at run time.
#pragma once

#include <string_view>

namespace browser {

// browser/web/unselect.js: clears the page's selection.
extern const std::string_view g_strUnselectScript;
// browser/web/history-guard.js: entries a page adds by itself replace its own.
extern const std::string_view g_strHistoryGuardScript;
// browser/web/error.html: the page shown in place of one that cannot be shown.
extern const std::string_view g_strErrorPageTemplate;

} // namespace browser
