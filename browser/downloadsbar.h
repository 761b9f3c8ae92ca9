// The downloads bar. When a download starts, a bar shows between the page
// and the status bar of the main window, with a row for each download of
// this run: its name, then its progress ("45%", or the amount so far when
// the size is unknown) or its state. A running download's row has "取消";
// a finished one's "打开" and "打开所在文件夹" (openfile); a failed one's
// says why, as the failure box does. Only the newest rows are shown, the
// bar saying how many more there were, so a page that floods downloads
// cannot make it grow. Its close button hides it; Ctrl+Shift+Y shows it
// again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <webkit2/webkit2.h>

namespace browser {

// A download's row; 0 for none.
using CDownloadRowId = unsigned;

// A new row for a download that starts, and the bar on screen. CANCEL
// stops the download when the user asks.
CDownloadRowId AddDownloadRow(const std::string& name, std::function<void()> cancel);

void ShowDownloadRowProgress(CDownloadRowId nRow, uint64_t nReceived, uint64_t nTotal);
void ShowDownloadRowDone(CDownloadRowId nRow, const std::string& path);
void ShowDownloadRowFailed(CDownloadRowId nRow, const std::string& text);
void ShowDownloadRowCancelled(CDownloadRowId nRow);

// Ctrl+Shift+Y in the view's window shows the bar, when that window is the
// main window.
void EnableDownloadsBarKey(WebKitWebView* pWebView);

} // namespace browser
