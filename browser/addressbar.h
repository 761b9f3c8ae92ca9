// The address bar, shown on demand. Ctrl+L, Alt+D and F6 open it between
// the page and the status bar: "地址：", a field holding the page's address
// with all of it selected, and beside it how far the page's connection can
// be trusted (securityline.h, the sign alone). Enter opens what was typed in
// the view, as the program's own navigation does (pagefeatures.h,
// LeavePage), and closes the bar; Escape closes it and gives the focus back
// to the page. Only http, https and about:blank open; an address typed
// without a scheme is loaded over http (rules/typedaddress.h). A refused
// scheme gets the links' status message, text that is no address
// "请输入网址", and the bar stays for the text to be put right.
#pragma once

#include "browser/linkpolicy.h"

#include <string>
#include <webkit2/webkit2.h>

namespace browser {

// The bar's keys in the view's window; report shows a short message in the
// status bar of that window. The bar is made the first time it is asked
// for, below the view in the box that holds it.
void EnableAddressBar(WebKitWebView* pWebView, CStatusReport report);

// Opens an address the user gave (typed, dropped) in the view, as the
// program's own navigation does: the page's dialogs are dismissed first.
void OpenUserAddress(WebKitWebView* pWebView, const std::string& address);

} // namespace browser
