// What the page can edit now: whether undo, cut, copy and paste can run in
// it, kept up to date as the user edits.
#pragma once

#include "../core/afxtypes.h"
#include "gobjectptr.h"
#include "weakwebview.h"

#include <webkit2/webkit2.h>

class CEditState {
public:
    CEditState() = default;
    CEditState(const CEditState&) = delete;
    CEditState& operator=(const CEditState&) = delete;
    ~CEditState();

    // Follows the view's editor state from now on.
    void Attach(WebKitWebView* pWebView);

    // The editing command (ID_EDIT_UNDO, _CUT, _COPY, _PASTE) can run now.
    bool CanRun(UINT nID) const;
    // The page has not yet told what it can do after the user's last input,
    // or an answer of the page's is still to come.
    bool IsUnsettled() const { return m_bStale || m_nPendingQueries > 0; }
    // Something the user did may have changed what the page can edit.
    void MarkStale();

private:
    void QueryHasSelection();

    static void OnEditorStateChanged(WebKitEditorState* state, gpointer self);
    static gboolean OnInputEvent(GtkWidget*, GdkEvent*, gpointer self);

    CWeakWebView m_webView;
    CGObjectPtr<GCancellable> m_pCancellable{g_cancellable_new()};
    // What the page can edit comes from the engine's editor state, which the
    // web process sends whenever the selection or the focused field changes
    // (it does so for input methods anyway): following it costs the page
    // nothing, no script of ours runs in it while the user is not editing.
    // Between an input event and the next such update the state may be old.
    bool m_bStale = true;
    // The editor state offers Copy wherever the focus is not in a text
    // field, selection or not; there, whether text is selected is asked of
    // the engine, only when the editor state changes, and with no script
    // run in the page.
    bool m_bHasSelection = false;
    int m_nPendingQueries = 0; // answers still to come
};
