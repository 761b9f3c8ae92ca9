// Downloads a page starts without a click: the first of a page load goes,
// the others wait behind one question per page load ("此网站要下载多个文件。
// 允许？"), in a box that blocks nothing. A download the user started by
// clicking a link goes without a question. Whether a click started it is
// known from the navigation that led to it (the engine's user-gesture flag).
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace browser {

// Follows the view's navigations and page loads for AdmitDownload.
void LimitUnrequestedDownloads(WebKitWebView* pWebView);

// Decides whether the download may go: decide(true) to go on, decide(false)
// to cancel it. Called at once, or later when the user answers the
// question (false too when the view goes meanwhile).
void AdmitDownload(WebKitDownload* pDownload, std::function<void(bool bAllowed)> decide);

} // namespace browser
