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

// Every view, pop-ups included: room the page has not painted yet (a bar
// below it just closed, the window grew, the page's process is busy) shows
// the view's background, as a page that sets none does, instead of black
// or what was there before.
void PaintBehindPage(WebKitWebView* pWebView);

} // namespace browser
