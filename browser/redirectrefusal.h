// A server's redirect to a local file, refused in words. The engine does not
// ask about such a redirect of a page: it ends the page's web process the
// moment the redirect reaches it, before the page has had any response. A
// web process that ends that way, while the load it started has had none,
// is taken for that refusal: the status bar says the link was refused, and
// the page that was on display comes back (nothing, in a window that had
// none yet), in place of the page of a stopped web process. The pages that
// shared the process (a pop-up's opener) come back too, without a word.
// Redirects to other programs' schemes the link policy refuses itself,
// asked as any navigation is.
#pragma once

#include "browser/pagestate.h"

#include <functional>
#include <string>
#include <webkit2/webkit2.h>

namespace browser {

class CRedirectRefusal {
public:
    // The view's web process stopped for any other reason; uri is the
    // address the view had then.
    using CStopped = std::function<void(WebKitWebProcessTerminationReason, const std::string& uri)>;

    CRedirectRefusal(CPageState& state, CStopped fnStopped)
        : m_state(state), m_fnStopped(std::move(fnStopped)) {}
    ~CRedirectRefusal();
    CRedirectRefusal(const CRedirectRefusal&) = delete;
    CRedirectRefusal& operator=(const CRedirectRefusal&) = delete;

    void OnLoadChanged(WebKitLoadEvent loadEvent);
    // The view is to load uri (the link policy let it).
    void OnNavigationAction(const char* uri);
    // A response for the view's page arrived.
    void OnResponsePolicy(WebKitResponsePolicyDecision* pDecision);
    void OnWebProcessTerminated(WebKitWebProcessTerminationReason reason);

private:
    // Shows again the page the view had on display, or nothing.
    void RestorePage();
    static gboolean OnSharedProcessStopped(gpointer self);

    CPageState& m_state;
    CStopped m_fnStopped;
    bool m_bAwaitingResponse = false; // the load in flight has had no response yet
    std::string m_strRequested;       // the address last asked for
    guint m_nPendingSource = 0;       // deciding a stopped process once every view heard
    unsigned m_nRefusalsSeen = 0;     // refusals of every view, when it stopped
    std::string m_strStoppedUri;      // the view's address, when it stopped
};

} // namespace browser
