// Clearing browsing data (Ctrl+Shift+Delete, in the view's key table): one
// dialog, "清除浏览数据", with a time range and what to clear: the history,
// cookies and what else sites stored, the cache. Site data and the cache go through the engine's
// website data manager, the history through the history store; 清除 asks
// nothing more.
#pragma once

#include "browser/statusreport.h"

#include <functional>
#include <glib.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace browser {

// Removes the history from nSinceRealTimeUsec on (g_get_real_time()'s
// scale; 0 for all of it), on disk and wherever it is shown.
using CHistoryRemover = std::function<void(gint64 nSinceRealTimeUsec)>;

// The dialog over the window of pWebView. Without removeHistory the history
// cannot be chosen. report says in that window's status bar that the data
// is gone (while the view lives).
void ShowClearDataDialog(WebKitWebView* pWebView, CHistoryRemover removeHistory,
                         CStatusReport report);

// The dialog as Ctrl+Shift+Delete shows it: the history in the history
// store.
void ShowClearDataDialog(WebKitWebView* pWebView, CStatusReport report);

} // namespace browser
