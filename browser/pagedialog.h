// A dialog a page's view asks the user through (a script's alert, a site's
// log-in): over the view's own window and nothing else, and not modal, so
// that window's menus and close box stay with the user; the page waits for
// the answer anyway.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace browser {

// A new dialog titled TITLE over pWebView's window, with its content area
// spaced; the caller fills it, adds buttons and shows it.
GtkWidget* NewPageDialog(WebKitWebView* pWebView, const char* title);

} // namespace browser
