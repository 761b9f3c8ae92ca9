#include "browser/closeguard.h"

#include "framework/ui/gobjectptr.h"

namespace browser {

namespace {
// How long a page has to answer before its window closes anyway. A page
// without beforeunload answers within milliseconds.
constexpr guint kPageAnswerWaitMs = 1000;
} // namespace

CCloseGuard::~CCloseGuard() {
    StopWait();
}

void CCloseGuard::RequestClose(std::function<void()> fnClose) {
    WebKitWebView* pWebView = m_state.GetWebView();
    if (IsClosing() || !pWebView) {
        // Pressed again while the page is asked (or there is no page).
        m_fnClose = std::move(fnClose);
        CloseNow();
        return;
    }
    m_fnClose = std::move(fnClose);
    StartWait();
    // The view, and this guard with it, may go before try_close returns:
    // the view is kept until then and nothing of this is used afterwards.
    CGObjectPtr<WebKitWebView> keep(WEBKIT_WEB_VIEW(g_object_ref(pWebView)));
    webkit_web_view_try_close(pWebView);
}

void CCloseGuard::OnLeavePageShown() {
    if (IsClosing())
        StopWait();
}

void CCloseGuard::OnLeavePageAnswered(bool bLeave) {
    if (!IsClosing())
        return;
    if (bLeave)
        StartWait();
    else
        Cancel();
}

void CCloseGuard::Cancel() {
    StopWait();
    m_fnClose = nullptr;
}

void CCloseGuard::StartWait() {
    StopWait();
    m_nWaitSource = g_timeout_add(kPageAnswerWaitMs, OnWaitOver, this);
}

void CCloseGuard::StopWait() {
    if (m_nWaitSource) {
        g_source_remove(m_nWaitSource);
        m_nWaitSource = 0;
    }
}

void CCloseGuard::CloseNow() {
    StopWait();
    // Closing the window takes the view and this guard along.
    std::function<void()> fnClose = std::move(m_fnClose);
    m_fnClose = nullptr;
    if (fnClose)
        fnClose();
}

void CCloseGuard::OnClose() {
    if (IsClosing())
        CloseNow();
}

gboolean CCloseGuard::OnWaitOver(gpointer self) {
    auto* pThis = static_cast<CCloseGuard*>(self);
    pThis->m_nWaitSource = 0;
    pThis->CloseNow();
    return G_SOURCE_REMOVE;
}

} // namespace browser
