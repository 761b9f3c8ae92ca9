// What the window a browser view is in does for the view: the main
// window's frame (through its HTML view) or a pop-up window. The view's
// owner (browserview.h) tells it what its page says and shows.
#pragma once

#include "framework/core/messagepane.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace browser {

class CViewWindow {
public:
    virtual ~CViewWindow() = default;

    // A short message in the window's status bar: a link's address under
    // the pointer, or why something was refused; "" leaves the bar to its
    // other texts.
    virtual void ShowStatus(const std::string& text) = 0;
    // What a feature's own source shows in the status bar's message pane
    // (load progress, say), behind the message of the moment.
    virtual void SetPaneText(CMessagePane::Source source, const std::string& text) = 0;
    virtual void ClearPaneText(CMessagePane::Source source) = 0;
    // A document has finished loading, its name is known.
    virtual void OnDocumentComplete(const std::string& url) = 0;

    // The main window's view, not a pop-up's.
    virtual bool IsMainWindow() const { return false; }

    // The rest matter only to a window of the view's own; by default they
    // do nothing.
    // The page's title changed ("" while a new page has none yet).
    virtual void OnTitleChanged(const char* title) { (void)title; }
    // The page the view has committed to, or its connection, changed.
    virtual void OnCommittedChanged() {}
    // A new window's page is ready to be shown.
    virtual void OnReadyToShow() {}
    // The page closed itself (window.close()) while the user was not
    // closing the window.
    virtual void OnPageClosed() {}
    // What the window says of a response its view's page is about to
    // show, before the link rules (a window that shows one document only
    // decides it); by default it leaves it to them.
    enum class CResponseVerdict { undecided, show, refused };
    virtual CResponseVerdict OnResponse(WebKitResponsePolicyDecision* pDecision) {
        (void)pDecision;
        return CResponseVerdict::undecided;
    }
    // A key pressed in the window that no unit of the view took, for what
    // the window itself has (the main window's downloads bar); true takes
    // it.
    virtual bool OnWindowKey(const GdkEventKey* event) {
        (void)event;
        return false;
    }
};

} // namespace browser
