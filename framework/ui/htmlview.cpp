#include "htmlview.h"

#include "../core/afxres.h"
#include "../core/framewnd.h"
#include "../core/messagebox.h"
#include "downloads.h"
#include "findbar.h"
#include "gobjectptr.h"
#include "idle.h"
#include "linkpolicy.h"
#include "loadfaults.h"
#include "loadprogress.h"
#include "webcontext.h"
#include "widget.h"
#include "zoom.h"

#include <webkit2/webkit2.h>

struct CHtmlViewPeer {
    explicit CHtmlViewPeer(CHtmlView* p) : pView(p) {}
    CHtmlView* pView;
    WebKitWebView* pWebView = nullptr;
    CGObjectPtr<GCancellable> cancellable{g_cancellable_new()};
    CLoadFaults loadFaults;      // our pages in place of those that cannot be shown
    std::string strLocationName; // name of the last completed document

    // What the page can edit comes from the engine's editor state, which the
    // web process sends whenever the selection or the focused field changes
    // (it does so for input methods anyway): following it costs the page
    // nothing, no script of ours runs in it while the user is not editing.
    // Between an input event and the next such update the state may be old.
    bool bEditStateStale = true;
    // The editor state offers Copy wherever the focus is not in a text
    // field, selection or not; there, whether text is selected is asked of
    // the page itself, in a script world of our own that the page cannot
    // reach, and only when the editor state changes.
    bool bHasSelection = false;
    int nPendingQueries = 0; // answers still to come

    void MarkEditStateStale() {
        bEditStateStale = true;
        AfxScheduleIdleUpdate();
    }

    ~CHtmlViewPeer() { g_cancellable_cancel(cancellable.get()); }

    static const char* EditCommandName(UINT nID) {
        switch (nID) {
        case ID_EDIT_UNDO:
            return WEBKIT_EDITING_COMMAND_UNDO;
        case ID_EDIT_CUT:
            return WEBKIT_EDITING_COMMAND_CUT;
        case ID_EDIT_COPY:
            return WEBKIT_EDITING_COMMAND_COPY;
        case ID_EDIT_PASTE:
            return WEBKIT_EDITING_COMMAND_PASTE;
        default:
            return nullptr;
        }
    }

    // In a text field the editor state is exact: Copy and Cut while text is
    // selected (not in a password field), Paste always.
    static bool SelectionUnknown(WebKitEditorState* state) {
        return webkit_editor_state_is_copy_available(state) &&
               !webkit_editor_state_is_paste_available(state);
    }

    bool CanRun(UINT nID) const {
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
                   (!SelectionUnknown(state) || bHasSelection);
        case ID_EDIT_PASTE:
            return webkit_editor_state_is_paste_available(state);
        default:
            return false;
        }
    }

    bool Unsettled() const { return bEditStateStale || nPendingQueries > 0; }

    static constexpr const char* kHasSelectionScript =
        "(function () {"
        "  var s = window.getSelection();"
        "  if (s && s.toString().length > 0) return true;"
        "  var e = document.activeElement;"
        "  try { return !!e && typeof e.selectionStart === 'number' &&"
        "               e.selectionEnd > e.selectionStart && e.type !== 'password'; }"
        "  catch (x) { return false; }"
        "})()";

    void QueryHasSelection() {
        ++nPendingQueries;
        webkit_web_view_evaluate_javascript(
            pWebView, kHasSelectionScript, -1, "trelvane-editing", nullptr, cancellable.get(),
            [](GObject* source, GAsyncResult* result, gpointer data) {
                CGErrorPtr error;
                auto value = AfxAdopt(webkit_web_view_evaluate_javascript_finish(
                    WEBKIT_WEB_VIEW(source), result, CGErrorOut(error)));
                if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED))
                    return;
                auto* pPeer = static_cast<CHtmlViewPeer*>(data);
                --pPeer->nPendingQueries;
                pPeer->bHasSelection =
                    value && jsc_value_is_boolean(value.get()) && jsc_value_to_boolean(value.get());
                AfxScheduleIdleUpdate();
            },
            this);
    }

    static void OnEditorStateChanged(WebKitEditorState* state, gpointer self) {
        auto* pPeer = static_cast<CHtmlViewPeer*>(self);
        pPeer->bEditStateStale = false;
        if (SelectionUnknown(state))
            pPeer->QueryHasSelection();
        AfxScheduleIdleUpdate();
    }

    static void OnLoadChanged(WebKitWebView* webView, WebKitLoadEvent loadEvent, gpointer self) {
        auto* pPeer = static_cast<CHtmlViewPeer*>(self);
        if (loadEvent != WEBKIT_LOAD_FINISHED)
            return;
        // A failed load that a page of ours replaces completes no document;
        // the replacement does. Nor does a load that another has overtaken.
        if (pPeer->loadFaults.IsCurrentLoadReplaced() || webkit_web_view_is_loading(webView))
            return;
        // The engine may name the page only after the load has finished, so
        // the document's own title is read from the page itself.
        struct Completion {
            CHtmlViewPeer* pPeer;
            CGObjectPtr<GCancellable> cancellable; // cancelled when the view goes
            unsigned nGeneration;
            std::string url;
        };
        const char* uri = webkit_web_view_get_uri(webView);
        webkit_web_view_evaluate_javascript(
            webView, "document.title", -1, nullptr, nullptr, pPeer->cancellable.get(),
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<Completion> completion(static_cast<Completion*>(data));
                CGErrorPtr error;
                auto value = AfxAdopt(webkit_web_view_evaluate_javascript_finish(
                    WEBKIT_WEB_VIEW(source), result, CGErrorOut(error)));
                if (g_cancellable_is_cancelled(completion->cancellable.get()))
                    return;
                // Any other failure (the page's process changed under the
                // script, say) still completes the document, with the name
                // the engine knows.
                CHtmlViewPeer* pPeer = completion->pPeer;
                if (completion->nGeneration != pPeer->loadFaults.GetLoadGeneration())
                    return; // a newer load has begun
                std::string title;
                if (value && jsc_value_is_string(value.get())) {
                    CGCharPtr s(jsc_value_to_string(value.get()));
                    title = s.get();
                } else if (const char* t = webkit_web_view_get_title(WEBKIT_WEB_VIEW(source))) {
                    title = t;
                }
                pPeer->strLocationName = title.empty() ? completion->url : title;
                AfxScheduleIdleUpdate();
                pPeer->pView->OnDocumentComplete(completion->url);
            },
            new Completion{
                pPeer,
                CGObjectPtr<GCancellable>(G_CANCELLABLE(g_object_ref(pPeer->cancellable.get()))),
                pPeer->loadFaults.GetLoadGeneration(), uri ? uri : ""});
    }

    static void OnMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint,
                                     gpointer self) {
        const char* uri = webkit_hit_test_result_context_is_link(hit)
                              ? webkit_hit_test_result_get_link_uri(hit)
                              : nullptr;
        static_cast<CHtmlViewPeer*>(self)->pView->OnStatusTextChange(uri ? uri : "");
    }

    // A page asks for a new window (a link with a target, window.open, a
    // form posted to a new window), or for an address of another program.
    static GtkWidget* OnCreate(WebKitWebView* webView, WebKitNavigationAction* action,
                               gpointer self) {
        auto* pPeer = static_cast<CHtmlViewPeer*>(self);
        return AfxHandleWindowRequest(webView, action, [pPeer](const std::string& text) {
            pPeer->pView->OnStatusTextChange(text);
        });
    }
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self) {
        auto* pPeer = static_cast<CHtmlViewPeer*>(self);
        return AfxHandleNavigationPolicy(decision, type, [pPeer](const std::string& text) {
            pPeer->pView->OnStatusTextChange(text);
        });
    }

    static gboolean ReportSandboxUnavailable(gpointer) {
        AfxMessageBox(std::string("此计算机无法为网页启用沙箱（") + AfxSandboxUnavailableReason() +
                          "），网页将在没有沙箱保护的情况下运行。",
                      MB_ICONEXCLAMATION);
        return G_SOURCE_REMOVE;
    }

    static gboolean OnInputEvent(GtkWidget*, GdkEvent*, gpointer self) {
        static_cast<CHtmlViewPeer*>(self)->MarkEditStateStale();
        return FALSE;
    }
};

IMPLEMENT_DYNAMIC(CHtmlView, CView)

BEGIN_MESSAGE_MAP(CHtmlView, CView)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
END_MESSAGE_MAP()

CHtmlView::CHtmlView() : m_pPeer(std::make_unique<CHtmlViewPeer>(this)) {}

CHtmlView::~CHtmlView() = default;

BOOL CHtmlView::CreateWidget() {
    GtkWidget* widget = webkit_web_view_new_with_context(AfxGetWebContext());
    if (!widget)
        return FALSE;
    m_hWnd = AfxGetHandle(widget);
    // Without a compositing manager the X server does not keep what a
    // closed menu covered; composited pages would then leave holes until
    // they next change, so such desktops get pages painted directly.
    if (!gdk_screen_is_composited(gtk_widget_get_screen(widget))) {
        webkit_settings_set_hardware_acceleration_policy(
            webkit_web_view_get_settings(WEBKIT_WEB_VIEW(widget)),
            WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    CHtmlViewPeer& peer = *m_pPeer;
    peer.pWebView = WEBKIT_WEB_VIEW(widget);
    peer.loadFaults.Attach(peer.pWebView);
    g_signal_connect(widget, "load-changed", G_CALLBACK(CHtmlViewPeer::OnLoadChanged), &peer);
    g_signal_connect(widget, "mouse-target-changed",
                     G_CALLBACK(CHtmlViewPeer::OnMouseTargetChanged), &peer);
    g_signal_connect(widget, "create", G_CALLBACK(CHtmlViewPeer::OnCreate), &peer);
    g_signal_connect(widget, "decide-policy", G_CALLBACK(CHtmlViewPeer::OnDecidePolicy), &peer);
    if (*AfxSandboxUnavailableReason())
        g_idle_add(&CHtmlViewPeer::ReportSandboxUnavailable, nullptr);
    for (const char* signal : {"button-release-event", "key-release-event", "focus-in-event"})
        g_signal_connect(widget, signal, G_CALLBACK(CHtmlViewPeer::OnInputEvent), &peer);
    g_signal_connect(webkit_web_view_get_editor_state(peer.pWebView), "changed",
                     G_CALLBACK(CHtmlViewPeer::OnEditorStateChanged), &peer);
    AfxApplyZoomLevel(peer.pWebView);
    AfxEnableZoomKeys(peer.pWebView);
    AfxEnableFindBar(peer.pWebView);
    AfxShowLoadProgress(peer.pWebView, [this] { return GetParentFrame(); });
    AfxDownloadUnshowableResponses(peer.pWebView);
    return TRUE;
}

void CHtmlView::Navigate2(std::string_view url, uint32_t dwFlags) {
    (void)dwFlags;
    if (m_pPeer->pWebView)
        webkit_web_view_load_uri(m_pPeer->pWebView, std::string(url).c_str());
}

bool CHtmlView::GoBack() {
    if (!m_pPeer->pWebView || !webkit_web_view_can_go_back(m_pPeer->pWebView))
        return false;
    webkit_web_view_go_back(m_pPeer->pWebView);
    return true;
}

bool CHtmlView::GoForward() {
    if (!m_pPeer->pWebView || !webkit_web_view_can_go_forward(m_pPeer->pWebView))
        return false;
    webkit_web_view_go_forward(m_pPeer->pWebView);
    return true;
}

std::string CHtmlView::GetLocationURL() const {
    const char* uri = m_pPeer->pWebView ? webkit_web_view_get_uri(m_pPeer->pWebView) : nullptr;
    return uri ? uri : "";
}

std::string CHtmlView::GetLocationName() const {
    if (!m_pPeer->strLocationName.empty())
        return m_pPeer->strLocationName;
    const char* title = m_pPeer->pWebView ? webkit_web_view_get_title(m_pPeer->pWebView) : nullptr;
    return title && *title ? title : GetLocationURL();
}

void CHtmlView::OnDocumentComplete(std::string_view url) {
    (void)url;
}

void CHtmlView::OnStatusTextChange(std::string_view text) {
    if (CFrameWnd* pFrame = GetParentFrame()) {
        if (text.empty())
            pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
        else
            pFrame->SetMessageText(text);
    }
}

void CHtmlView::ExecEditCommand(UINT nID) {
    if (const char* name = CHtmlViewPeer::EditCommandName(nID); name && m_pPeer->pWebView) {
        webkit_web_view_execute_editing_command(m_pPeer->pWebView, name);
        m_pPeer->MarkEditStateStale();
    }
}

void CHtmlView::OnEditCommand(UINT nID) {
    ExecEditCommand(nID);
}

bool CHtmlView::TakesKeyFor(UINT nID) const {
    // The engine binds the cut, copy and paste keys itself (undo it does
    // not); keys it binds reach it in the order they were typed.
    const bool bBound = nID == ID_EDIT_CUT || nID == ID_EDIT_COPY || nID == ID_EDIT_PASTE;
    return bBound && m_hWnd && gtk_widget_has_focus(AfxGetWidget(m_hWnd));
}

void CHtmlView::OnUpdateEditCommand(CCmdUI* pCmdUI) {
    // A key pressed before the page has told what it can do now (Ctrl+A
    // then at once Ctrl+X) is left to the page, which runs the command only
    // if it can.
    pCmdUI->Enable(m_pPeer->CanRun(pCmdUI->m_nID) ||
                   (pCmdUI->m_bAboutToRun && m_pPeer->Unsettled()));
}

void CHtmlView::OnFilePrint() {
    if (!m_pPeer->pWebView || !webkit_web_view_get_uri(m_pPeer->pWebView))
        return;
    auto operation = AfxAdopt(webkit_print_operation_new(m_pPeer->pWebView));
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(m_pPeer->pWebView));
    webkit_print_operation_run_dialog(operation.get(),
                                      GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr);
}

void CHtmlView::OnDraw(CDC* pDC) {
    (void)pDC; // the web view paints itself
}
