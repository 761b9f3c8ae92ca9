#include "editstate.h"

#include "../core/afxres.h"
#include "idle.h"

namespace {

// The engine's editing command that clears a selection: it can run while
// text is selected, or while a caret is in editable text.
constexpr const char* kUnselectCommand = "Unselect";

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
    // Where this is asked the focus is in no text field, so no caret can be
    // there: the engine offers to unselect exactly while a range is
    // selected. Asking it so runs no script in the page; a script world of
    // ours would be one more global object for every page to build, and to
    // collect later while the page sits idle.
    ++m_nPendingQueries;
    webkit_web_view_can_execute_editing_command(
        m_webView.Get(), kUnselectCommand, m_pCancellable.get(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            CGErrorPtr error;
            const gboolean bSelected = webkit_web_view_can_execute_editing_command_finish(
                WEBKIT_WEB_VIEW(source), result, CGErrorOut(error));
            if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED))
                return;
            auto* pThis = static_cast<CEditState*>(data);
            --pThis->m_nPendingQueries;
            pThis->m_bHasSelection = bSelected;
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
