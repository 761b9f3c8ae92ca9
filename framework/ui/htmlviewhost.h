// What an HTML view leaves to the browser control the program plugs in:
// each view's web view, made with everything it does for pages, and
// leaving a page, printing and closing through the page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <webkit2/webkit2.h>

class CHtmlView;

// What the host gives one view; the view owns it.
class CHtmlViewSite {
public:
    virtual ~CHtmlViewSite() = default;

    // The view's web view; null once it has gone.
    virtual WebKitWebView* GetWebView() const = 0;
    // The name of the page on display as the host knows it; "" leaves it to
    // the page's title.
    virtual std::string GetLocationName() const = 0;
    // The user leaves the page by a command; fnNavigate asks the view for
    // the next page.
    virtual void LeavePage(const std::function<void()>& fnNavigate) = 0;
    virtual void PrintPage() = 0;
    // The close box of the view's frame; fnClose closes the frame.
    virtual void ClosePageWindow(std::function<void()> fnClose) = 0;
};

class CHtmlViewHost {
public:
    virtual ~CHtmlViewHost() = default;

    // Makes the site of a new view, web view and all (null: it could not).
    // The host reports to the view through its OnDocumentComplete and
    // OnStatusTextChange, and finds its frame with GetParentFrame.
    virtual std::unique_ptr<CHtmlViewSite> CreateSite(CHtmlView& view) = 0;
};

// The host of every HTML view made from now on; it outlives its views. An
// HTML view cannot be made without one.
void AfxSetHtmlViewHost(CHtmlViewHost* pHost);
