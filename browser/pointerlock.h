// A page that locks the mouse pointer (a game, a product turned around in
// 3D) hides it and keeps it inside the page. Only the user's own click or
// key press on the page may lock it, and while it is locked the status bar
// says so and how to get it back: Escape.
#pragma once

#include "browser/linkpolicy.h"

#include <webkit2/webkit2.h>

namespace browser {

void EnablePointerLockNotice(WebKitWebView* pWebView, CStatusReport report);

} // namespace browser
