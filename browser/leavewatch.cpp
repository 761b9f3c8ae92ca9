#include "browser/leavewatch.h"

namespace browser {

namespace {
// A page that is not stuck starts the navigation within milliseconds.
constexpr guint kNavigationStartWaitMs = 1000;
} // namespace

CLeaveWatch::~CLeaveWatch() {
    Cancel();
}

void CLeaveWatch::Watch(std::function<void()> fnNavigate) {
    Cancel();
    m_fnNavigate = std::move(fnNavigate);
    m_nWaitSource = g_timeout_add(kNavigationStartWaitMs, OnWaitOver, this);
}

void CLeaveWatch::Cancel() {
    if (m_nWaitSource) {
        g_source_remove(m_nWaitSource);
        m_nWaitSource = 0;
    }
    m_fnNavigate = nullptr;
}

void CLeaveWatch::OnLoadChanged(WebKitLoadEvent loadEvent) {
    if (loadEvent == WEBKIT_LOAD_STARTED || loadEvent == WEBKIT_LOAD_COMMITTED)
        Cancel();
}

gboolean CLeaveWatch::OnWaitOver(gpointer self) {
    auto* pThis = static_cast<CLeaveWatch*>(self);
    pThis->m_nWaitSource = 0;
    std::function<void()> fnNavigate = std::move(pThis->m_fnNavigate);
    pThis->m_fnNavigate = nullptr;
    if (WebKitWebView* pWebView = pThis->m_state.GetWebView(); pWebView && fnNavigate) {
        g_debug("the page did not let the navigation start; its web process is ended");
        webkit_web_view_terminate_web_process(pWebView);
        fnNavigate();
    }
    return G_SOURCE_REMOVE;
}

} // namespace browser
