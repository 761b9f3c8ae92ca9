#include "editstate.h"

#include "../core/afxres.h"
#include "idle.h"
#include "pagetexts.h"

namespace {

constexpr const char* kEditingWorld = "afx-editing";

// In a text field the editor state is exact: Copy and Cut while text is
// selected (not in a password field), Paste always.
bool SelectionUnknown(WebKitEditorState* state) {
    return webkit_editor_state_is_copy_available(state) &&
           !webkit_editor_state_is_paste_available(state);
}

} // namespace

CEditState::~CEditState() {
    g_cancellable_cancel(m_pCancellable.get());
    // The view's own handlers come off with m_webView.
    if (WebKitWebView* pWebView = m_webView.Get())
        g_signal_handlers_disconnect_by_data(webkit_web_view_get_editor_state(pWebView), this);
}

void CEditState::Attach(WebKitWebView* pWebView) {
    m_webView.Attach(pWebView, this);
    for (const char* signal : {"button-release-event", "key-release-event", "focus-in-event"})
        g_signal_connect(pWebView, signal, G_CALLBACK(OnInputEvent), this);
    g_signal_connect(webkit_web_view_get_editor_state(pWebView), "changed",
                     G_CALLBACK(OnEditorStateChanged), this);
}

bool CEditState::CanRun(UINT nID) const {
    WebKitWebView* pWebView = m_webView.Get();
    WebKitEditorState* state = pWebView ? webkit_web_view_get_editor_state(pWebView) : nullptr;
    if (!state)
        return false;
    switch (nID) {
    case ID_EDIT_UNDO:
        return webkit_editor_state_is_undo_available(state);
    case ID_EDIT_CUT:
        return webkit_editor_state_is_cut_available(state);
    case ID_EDIT_COPY:
        return webkit_editor_state_is_copy_available(state) &&
               (!SelectionUnknown(state) || m_bHasSelection);
    case ID_EDIT_PASTE:
        return webkit_editor_state_is_paste_available(state);
    default:
        return false;
    }
}

void CEditState::MarkStale() {
    m_bStale = true;
    AfxScheduleIdleUpdate();
}

void CEditState::QueryHasSelection() {
    ++m_nPendingQueries;
    webkit_web_view_evaluate_javascript(
        m_webView.Get(), g_strHasSelectionScript.data(),
        static_cast<gssize>(g_strHasSelectionScript.size()), kEditingWorld, nullptr,
        m_pCancellable.get(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            CGErrorPtr error;
            auto value = AfxAdopt(webkit_web_view_evaluate_javascript_finish(
                WEBKIT_WEB_VIEW(source), result, CGErrorOut(error)));
            if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED))
                return;
            auto* pThis = static_cast<CEditState*>(data);
            --pThis->m_nPendingQueries;
            pThis->m_bHasSelection =
                value && jsc_value_is_boolean(value.get()) && jsc_value_to_boolean(value.get());
            AfxScheduleIdleUpdate();
        },
        this);
}

void CEditState::OnEditorStateChanged(WebKitEditorState* state, gpointer self) {
    auto* pThis = static_cast<CEditState*>(self);
    pThis->m_bStale = false;
    if (SelectionUnknown(state))
        pThis->QueryHasSelection();
    AfxScheduleIdleUpdate();
}

gboolean CEditState::OnInputEvent(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<CEditState*>(self)->MarkStale();
    return FALSE;
}
