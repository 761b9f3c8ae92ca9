// The zoom of pages. Ctrl+plus (or Ctrl+=), Ctrl+minus and Ctrl+0, and the
// mouse wheel with Ctrl held, step the whole page along the zoom ladder;
// the level is kept in the profile and every new view starts at it.
#pragma once

#include <webkit2/webkit2.h>

namespace browser {

// The kept level, in percent.
int GetZoomLevel();

// Shows the view's pages at the kept level (the whole page, not the text
// only). Every view calls this once when it is made.
void ApplyZoomLevel(WebKitWebView* pWebView);

// The zoom keys in the view's window and Ctrl+wheel over the view; a change
// is kept at once.
void EnableZoomKeys(WebKitWebView* pWebView);

} // namespace browser
