// What every view of pages has, the main window's and a pop-up's alike.
#pragma once

#include "browser/linkpolicy.h"

#include <functional>
#include <webkit2/webkit2.h>

namespace browser {

// The kept zoom level and the zoom keys, find in page, the address bar and
// links dropped on the page, downloads of the responses the view cannot
// show, the page's script dialogs, printing, its leave-page question on
// closing and its sites' log-in requests. Every view
// calls this once when it is made; report shows a short message in the
// status bar of the view's window.
void EnablePageFeatures(WebKitWebView* pWebView, CStatusReport report = {});

// The print dialog for the view's page, over the view's window; nothing
// while the view has no page.
void PrintPage(WebKitWebView* pWebView);

// The user leaves the view's page by a command (a new address, back,
// forward) that fnNavigate asks of the view: the page's dialogs on display
// are answered as cancelled and closed first, so they cannot hold the
// navigation up, and a page that then keeps its web process from starting
// the navigation loses the process.
void LeavePage(WebKitWebView* pWebView, const std::function<void()>& fnNavigate);

// The close box of the view's window: the page is asked first (its
// beforeunload), fnClose closes the window when it agrees, does not answer
// in time, or the close box is pressed again. fnClose may run before this
// returns.
void ClosePageWindow(WebKitWebView* pWebView, std::function<void()> fnClose);

} // namespace browser
