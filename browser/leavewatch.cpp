#include "browser/leavewatch.h"

namespace browser {

namespace {
// A page that is not stuck answers, or starts the navigation, within
// milliseconds.
constexpr guint kAnswerWaitMs = 1000;
// The sign of life: a question the page's process answers itself, without
// running a script (whether Copy could run), on the thread the page's scripts
// run on, so it is answered only once they yield.
constexpr char kAnswerQuestion[] = WEBKIT_EDITING_COMMAND_COPY;
} // namespace

CLeaveWatch::~CLeaveWatch() {
    Cancel();
}

void CLeaveWatch::Leave(std::function<void()> fnNavigate) {
    Cancel();
    WebKitWebView* pWebView = m_state.GetWebView();
    if (!pWebView) {
        fnNavigate();
        return;
    }
    m_fnNavigate = std::move(fnNavigate);
    if (m_bProcessHasPage && !webkit_web_view_get_is_web_process_responsive(pWebView)) {
        EndProcessAndNavigate();
        return;
    }
    m_fnNavigate();
    if (m_bProcessHasPage)
        StartWait();
    else
        m_fnNavigate = nullptr;
}

void CLeaveWatch::Cancel() {
    StopWait();
    m_fnNavigate = nullptr;
}

void CLeaveWatch::OnLeavePageShown() {
    StopWait();
}

void CLeaveWatch::OnLeavePageAnswered(bool bLeave) {
    if (bLeave && m_fnNavigate)
        StartWait();
    else
        Cancel();
}

void CLeaveWatch::StartWait() {
    StopWait();
    m_nWaitSource = g_timeout_add(kAnswerWaitMs, OnWaitOver, this);
    m_pAnswerCancellable.reset(g_cancellable_new());
    webkit_web_view_can_execute_editing_command(m_state.GetWebView(), kAnswerQuestion,
                                                m_pAnswerCancellable.get(), OnAnswered, this);
}

void CLeaveWatch::StopWait() {
    if (m_nWaitSource) {
        g_source_remove(m_nWaitSource);
        m_nWaitSource = 0;
    }
    // The answer may still come; it then finds the wait cancelled.
    if (m_pAnswerCancellable) {
        g_cancellable_cancel(m_pAnswerCancellable.get());
        m_pAnswerCancellable.reset();
    }
}

void CLeaveWatch::EndProcessAndNavigate() {
    std::function<void()> fnNavigate = std::move(m_fnNavigate);
    Cancel();
    WebKitWebView* pWebView = m_state.GetWebView();
    if (!pWebView || !fnNavigate)
        return;
    g_debug("the page does not answer; its web process is ended");
    webkit_web_view_terminate_web_process(pWebView);
    fnNavigate();
}

void CLeaveWatch::OnLoadChanged(WebKitLoadEvent loadEvent) {
    if (loadEvent == WEBKIT_LOAD_COMMITTED)
        m_bProcessHasPage = true;
    if (loadEvent == WEBKIT_LOAD_STARTED || loadEvent == WEBKIT_LOAD_COMMITTED)
        Cancel();
}

void CLeaveWatch::OnWebProcessTerminated() {
    m_bProcessHasPage = false;
}

void CLeaveWatch::OnAnswered(GObject* source, GAsyncResult* result, gpointer self) {
    CGErrorPtr error;
    webkit_web_view_can_execute_editing_command_finish(WEBKIT_WEB_VIEW(source), result,
                                                       CGErrorOut(error));
    // Cancelled: the watch has stopped, and may be gone.
    if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED))
        return;
    // Any other answer, a failure included, comes from a web process that
    // runs.
    auto* pThis = static_cast<CLeaveWatch*>(self);
    pThis->m_pAnswerCancellable.reset();
    pThis->Cancel();
}

gboolean CLeaveWatch::OnWaitOver(gpointer self) {
    auto* pThis = static_cast<CLeaveWatch*>(self);
    pThis->m_nWaitSource = 0;
    pThis->EndProcessAndNavigate();
    return G_SOURCE_REMOVE;
}

} // namespace browser
