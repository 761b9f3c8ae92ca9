// The zoom of pages. Ctrl+plus (or Ctrl+=), Ctrl+minus and Ctrl+0 (the
// view's keys, browserview.cpp), and the mouse wheel with Ctrl held, step the whole page along the
// zoom ladder; the level is kept in the profile and every new view starts at it.
#pragma once

#include <webkit2/webkit2.h>

namespace browser {

// The kept level, in percent.
int GetZoomLevel();

// Shows the view's pages at the kept level (the whole page, not the text
// only). Every view calls this once when it is made.
void ApplyZoomLevel(WebKitWebView* pWebView);

// The zoom keys: steps in (nSteps > 0) or out along the ladder, or back to
// 100 %; a change is kept at once.
void StepZoomLevel(WebKitWebView* pWebView, int nSteps);
void ResetZoomLevel(WebKitWebView* pWebView);

// Ctrl+wheel over a view.
class CWheelZoom {
public:
    // The view's "scroll-event": true takes it (the page does not scroll).
    bool OnScroll(WebKitWebView* pWebView, const GdkEventScroll* event);

private:
    double m_dPending = 0; // smooth scrolling not yet stepped
};

} // namespace browser
