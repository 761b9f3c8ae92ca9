// What every view of pages has, the main window's and a pop-up's alike.
#pragma once

#include <webkit2/webkit2.h>

// The kept zoom level and the zoom keys, find in page, and downloads of the
// responses the view cannot show. Every view calls this once when it is
// made.
void AfxEnablePageFeatures(WebKitWebView* pWebView);

// The print dialog for the view's page, over the view's window; nothing
// while the view has no page.
void AfxPrintPage(WebKitWebView* pWebView);
