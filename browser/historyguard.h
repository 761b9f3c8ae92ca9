// History entries a page adds without the user's click or key press
// (history.pushState) replace the page's current entry instead
// (browser/web/history-guard.js, in every frame before the page's own
// scripts). The engine keeps at most 100 entries and does not skip such
// entries on 后退 and 前进 itself: unchecked, a page could push the pages
// before it out of the history and hold 后退 on itself.
#pragma once

#include <webkit2/webkit2.h>

namespace browser {

void GuardHistory(WebKitWebView* pWebView);

} // namespace browser
