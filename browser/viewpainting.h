// How a web view paints, chosen for the screen it is on: every view the
// browser makes for itself (the main window's, a window for an address
// from another start) gets it; a page's pop-up takes its opener's settings.
#pragma once

#include <webkit2/webkit2.h>

namespace browser {

// Without a compositing manager the X server does not keep what a closed
// menu covered; composited pages would then leave holes until they next
// change, so on such a screen the view paints pages directly.
void SetPaintingForScreen(WebKitWebView* pWebView);

} // namespace browser
