// The open windows' pages, kept on disk while Trelvane runs, so that the
// next start after a run that did not end cleanly can bring them back.
// After a load is committed in any window the session is saved, at most
// once a second and never on the load's own path: each window's page and
// its back and forward list (the engine's serialised session state), in a
// file of Trelvane's own beside the cookies (rules/sessionfile), replaced
// in one step by a thread of its own. A clean exit removes it. Only the
// run that holds the data directory saves or offers anything.
#pragma once

#include "browser/pagestate.h"

#include <memory>
#include <vector>
#include <webkit2/webkit2.h>

namespace browser {

struct CSessionStateUnref {
    void operator()(WebKitWebViewSessionState* p) const { webkit_web_view_session_state_unref(p); }
};
using CSessionStatePtr = std::unique_ptr<WebKitWebViewSessionState, CSessionStateUnref>;

// A window of the session a run that did not end cleanly left.
struct CLeftWindow {
    bool bPopup = false;
    CSessionStatePtr state;
};

// A view's part in the saved session: the owner of the view makes one for
// it and passes it the view's loads; it leaves the session when it goes.
class CSessionEntry {
public:
    // The main window's view, or a pop-up's.
    CSessionEntry(const CPageState& state, bool bPopup);
    ~CSessionEntry();
    CSessionEntry(const CSessionEntry&) = delete;
    CSessionEntry& operator=(const CSessionEntry&) = delete;

    void OnLoadChanged(WebKitLoadEvent loadEvent);

    // The view; null once it has gone.
    WebKitWebView* GetWebView() const { return m_state.GetWebView(); }
    bool IsPopup() const { return m_bPopup; }
    // It has shown a page, so it has one to keep.
    bool HasPage() const { return m_state.HasCommitted(); }

private:
    const CPageState& m_state;
    bool m_bPopup;
};

// The windows a run that did not end cleanly left, the main window's
// first, taken once: later calls give nothing. Read when the main window's
// view is made, before anything of this run is saved; a damaged or foreign
// file has been set aside by then (one message says so) and gives nothing.
std::vector<CLeftWindow> TakeLeftSession();

// Gives the view the page and the back and forward list of a left window,
// and loads that page.
void RestoreSessionState(WebKitWebView* pWebView, WebKitWebViewSessionState* pState);

// The program is ending cleanly: saving stops, what is being written is
// finished, and the file goes.
void EndSession();

} // namespace browser
