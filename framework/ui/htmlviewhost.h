// What an HTML view leaves to the browser control the program plugs in:
// making each view's web view with everything it does for pages, leaving a
// page, printing and closing through the page. Without a host a view is a
// bare web view.
#pragma once

#include <functional>
#include <string>
#include <webkit2/webkit2.h>

class CHtmlView;

class CHtmlViewHost {
public:
    virtual ~CHtmlViewHost() = default;

    // Makes the web view of a new view (null: it could not). The host
    // reports to the view through its OnDocumentComplete and
    // OnStatusTextChange, and finds its frame with GetParentFrame.
    virtual WebKitWebView* CreateWebView(CHtmlView& view) = 0;
    // The name of the page on display as the host knows it; "" leaves it to
    // the page's title.
    virtual std::string GetLocationName(WebKitWebView* pWebView) = 0;
    // The user leaves the page by a command; fnNavigate asks the view for
    // the next page.
    virtual void LeavePage(WebKitWebView* pWebView, const std::function<void()>& fnNavigate) = 0;
    virtual void PrintPage(WebKitWebView* pWebView) = 0;
    // The close box of the view's frame; fnClose closes the frame.
    virtual void ClosePageWindow(WebKitWebView* pWebView, std::function<void()> fnClose) = 0;
};

// The host of every HTML view made from now on (null: none). The host
// outlives its views.
void AfxSetHtmlViewHost(CHtmlViewHost* pHost);
CHtmlViewHost* AfxGetHtmlViewHost();
