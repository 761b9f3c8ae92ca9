#include "browser/redirectrefusal.h"

#include "browser/linkpolicy.h"
#include "framework/core/trace.h"

#include <string>

namespace browser {

namespace {

// The refused redirects of every view so far: the views that share a web
// process all hear that it ended, in turn, before the main loop goes on.
unsigned& RefusedRedirects() {
    static unsigned s_nRefused = 0;
    return s_nRefused;
}

} // namespace

CRedirectRefusal::~CRedirectRefusal() {
    if (m_nPendingSource)
        g_source_remove(m_nPendingSource);
}

void CRedirectRefusal::OnLoadChanged(WebKitLoadEvent loadEvent) {
    // A redirect to a web address is asked about as any navigation and
    // leaves the load awaiting its response.
    if (loadEvent == WEBKIT_LOAD_STARTED)
        m_bAwaitingResponse = true;
    else if (loadEvent != WEBKIT_LOAD_REDIRECTED)
        m_bAwaitingResponse = false;
}

void CRedirectRefusal::OnNavigationAction(const char* uri) {
    m_strRequested = uri ? uri : "";
}

void CRedirectRefusal::OnResponsePolicy(WebKitResponsePolicyDecision* pDecision) {
    if (webkit_response_policy_decision_is_main_frame_main_resource(pDecision))
        m_bAwaitingResponse = false;
}

void CRedirectRefusal::OnWebProcessTerminated(WebKitWebProcessTerminationReason reason) {
    const bool bRefused =
        reason == WEBKIT_WEB_PROCESS_CRASHED && m_bAwaitingResponse && m_state.IsProvisional();
    m_bAwaitingResponse = false;
    if (bRefused) {
        ++RefusedRedirects();
        TRACE("the web process ended before %s had a response: a refused redirect",
              m_strRequested.c_str());
        RefuseAddress(m_strRequested.c_str(), m_state.GetReport());
        RestorePage();
        return;
    }
    WebKitWebView* pWebView = m_state.GetWebView();
    const char* uri = pWebView ? webkit_web_view_get_uri(pWebView) : nullptr;
    m_strStoppedUri = uri ? uri : "";
    if (reason != WEBKIT_WEB_PROCESS_CRASHED) {
        m_fnStopped(reason, m_strStoppedUri);
        return;
    }
    // Another view of the same process may be the one whose redirect was
    // refused: decided once all of them have heard.
    m_nRefusalsSeen = RefusedRedirects();
    if (!m_nPendingSource)
        m_nPendingSource = g_idle_add(OnSharedProcessStopped, this);
}

gboolean CRedirectRefusal::OnSharedProcessStopped(gpointer self) {
    auto* pThis = static_cast<CRedirectRefusal*>(self);
    pThis->m_nPendingSource = 0;
    if (RefusedRedirects() != pThis->m_nRefusalsSeen) {
        TRACE0("the web process ended over another view's refused redirect");
        pThis->RestorePage();
    } else {
        pThis->m_fnStopped(WEBKIT_WEB_PROCESS_CRASHED, pThis->m_strStoppedUri);
    }
    return G_SOURCE_REMOVE;
}

void CRedirectRefusal::RestorePage() {
    WebKitWebView* pWebView = m_state.GetWebView();
    if (!pWebView)
        return;
    WebKitBackForwardListItem* pShown =
        webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(pWebView));
    if (pShown && m_state.HasCommitted())
        webkit_web_view_go_to_back_forward_list_item(pWebView, pShown);
    else
        webkit_web_view_load_uri(pWebView, "about:blank");
}

} // namespace browser
