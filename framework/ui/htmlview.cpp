#include "htmlview.h"

#include "../core/afxres.h"
#include "../core/framewnd.h"
#include "../core/gptr.h"
#include "../core/messagebox.h"
#include "errorpages.h"
#include "idle.h"
#include "webcontext.h"

#include <webkit2/webkit2.h>

struct CHtmlViewPeer {
    explicit CHtmlViewPeer(CHtmlView* p) : pView(p) {}
    CHtmlView* pView;
    WebKitWebView* pWebView = nullptr;
    CGObjectPtr<GCancellable> cancellable{g_cancellable_new()};
    unsigned nLoadGeneration = 0;     // bumped by each new load
    unsigned nReplacedGeneration = 0; // the last failed load replaced by a page of ours

    // Shows one of our pages in place of the failed load; the address stays
    // the failed one, so refreshing tries it again.
    void ReplaceFailedLoad(const std::string& page, const char* uri) {
        nReplacedGeneration = nLoadGeneration;
        webkit_web_view_load_alternate_html(pWebView, page.c_str(), uri, nullptr);
    }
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
        if (loadEvent == WEBKIT_LOAD_STARTED) {
            ++pPeer->nLoadGeneration;
            return;
        }
        if (loadEvent != WEBKIT_LOAD_FINISHED)
            return;
        // A failed load that a page of ours replaces completes no document;
        // the replacement does. Nor does a load that another has overtaken.
        if (pPeer->nReplacedGeneration == pPeer->nLoadGeneration ||
            webkit_web_view_is_loading(webView))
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
                if (completion->nGeneration != pPeer->nLoadGeneration)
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
                pPeer->nLoadGeneration, uri ? uri : ""});
    }

    static void OnMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint,
                                     gpointer self) {
        const char* uri = webkit_hit_test_result_context_is_link(hit)
                              ? webkit_hit_test_result_get_link_uri(hit)
                              : nullptr;
        static_cast<CHtmlViewPeer*>(self)->pView->OnStatusTextChange(uri ? uri : "");
    }

    // A page asks for a new window (a link with a target of its own, or
    // window.open): the address goes to the desktop's web browser.
    static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        if (!uri || !*uri)
            return nullptr;
        CGErrorPtr error;
        if (!g_app_info_launch_default_for_uri(uri, nullptr, CGErrorOut(error))) {
            g_warning("cannot hand %s to the default browser: %s", uri,
                      error ? error->message : "unknown error");
        }
        return nullptr;
    }

    // The page's web process has gone (it crashed, or used too much
    // memory): the view says so, and refreshing loads the page again.
    static void OnWebProcessTerminated(WebKitWebView* webView,
                                       WebKitWebProcessTerminationReason reason, gpointer) {
        if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
            return;
        const char* uri = webkit_web_view_get_uri(webView);
        const std::string page = AfxProcessStoppedPage(
            uri ? uri : "", reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT);
        webkit_web_view_load_alternate_html(webView, page.c_str(), uri ? uri : "about:blank",
                                            nullptr);
    }

    // A page that cannot be loaded is replaced by a page that says why;
    // its address stays the view's, so refreshing tries it again.
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error,
                                 gpointer self) {
        auto* pPeer = static_cast<CHtmlViewPeer*>(self);
        // Replaced already (an untrusted certificate, say).
        if (pPeer->nReplacedGeneration == pPeer->nLoadGeneration)
            return TRUE;
        // A load given up for another one, or handed elsewhere, is no failure.
        if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
            g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ||
            g_error_matches(error, WEBKIT_POLICY_ERROR,
                            WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
            g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD))
            return FALSE;
        pPeer->ReplaceFailedLoad(AfxLoadFailedPage(uri ? uri : "", error ? error->message : ""),
                                 uri);
        return TRUE;
    }

    static gboolean OnLoadFailedWithTlsErrors(WebKitWebView*, const char* uri, GTlsCertificate*,
                                              GTlsCertificateFlags, gpointer self) {
        static_cast<CHtmlViewPeer*>(self)->ReplaceFailedLoad(
            AfxUntrustedCertificatePage(uri ? uri : ""), uri);
        return TRUE;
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
    m_hWnd = widget;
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
    g_signal_connect(widget, "load-changed", G_CALLBACK(CHtmlViewPeer::OnLoadChanged), &peer);
    g_signal_connect(widget, "mouse-target-changed",
                     G_CALLBACK(CHtmlViewPeer::OnMouseTargetChanged), &peer);
    g_signal_connect(widget, "create", G_CALLBACK(CHtmlViewPeer::OnCreate), &peer);
    g_signal_connect(widget, "load-failed", G_CALLBACK(CHtmlViewPeer::OnLoadFailed), &peer);
    g_signal_connect(widget, "load-failed-with-tls-errors",
                     G_CALLBACK(CHtmlViewPeer::OnLoadFailedWithTlsErrors), &peer);
    g_signal_connect(widget, "web-process-terminated",
                     G_CALLBACK(CHtmlViewPeer::OnWebProcessTerminated), &peer);
    if (*AfxSandboxUnavailableReason())
        g_idle_add(&CHtmlViewPeer::ReportSandboxUnavailable, nullptr);
    for (const char* signal : {"button-release-event", "key-release-event", "focus-in-event"})
        g_signal_connect(widget, signal, G_CALLBACK(CHtmlViewPeer::OnInputEvent), &peer);
    g_signal_connect(webkit_web_view_get_editor_state(peer.pWebView), "changed",
                     G_CALLBACK(CHtmlViewPeer::OnEditorStateChanged), &peer);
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
    return bBound && m_hWnd && gtk_widget_has_focus(m_hWnd);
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
