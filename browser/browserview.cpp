#include "browser/browserview.h"

#include "browser/authdialog.h"
#include "browser/cleardata.h"
#include "browser/downloads.h"
#include "browser/historyguard.h"
#include "browser/linkpolicy.h"
#include "browser/memorywatch.h"
#include "browser/rules/pagesecurity.h"

namespace browser {

CBrowserView::CBrowserView(WebKitWebView* pWebView, CViewWindow& window)
    : m_window(window),
      m_state(pWebView, this, [this](const std::string& text) { m_window.ShowStatus(text); }),
      m_loadFaults(m_state),
      m_redirectRefusal(m_state,
                        [this](WebKitWebProcessTerminationReason reason, const std::string& uri) {
                            m_loadFaults.OnWebProcessTerminated(reason, uri);
                        }),
      m_documentCompletion(m_state,
                           [this](const std::string& url) { m_window.OnDocumentComplete(url); }),
      m_history(m_state), m_loadProgress(m_state, window), m_downloadLimit(pWebView),
      m_pointerLock(m_state), m_fullscreen(m_state), m_findBar(pWebView),
      m_historyBar(pWebView, [this](const std::string& address) { OpenUserAddress(address); }),
      m_addressBar(m_state, [this](const std::string& address) { OpenUserAddress(address); }),
      m_linkDrops(m_state), m_closeGuard(m_state), m_leaveWatch(m_state),
      m_unresponsiveNotice(m_state, window), m_insecureForm(m_state),
      m_dialogs(m_state, {[this] {
                              m_closeGuard.OnLeavePageShown();
                              m_leaveWatch.OnLeavePageShown();
                          },
                          [this](bool bLeave) {
                              m_closeGuard.OnLeavePageAnswered(bLeave);
                              m_leaveWatch.OnLeavePageAnswered(bLeave);
                          }}),
      m_printing(m_state),
      m_contextMenu(m_state, [this](WebKitContextMenuAction action) { OnMenuNavigate(action); }),
      m_sessionEntry(m_state, !window.IsMainWindow()),
      m_restoreOffer(m_state, window.IsMainWindow(),
                     [this](const std::function<void()>& fnNavigate) { LeavePage(fnNavigate); }),
      m_windowKeys(GTK_WIDGET(pWebView), CKeyPrecedence::view, KeyBindings()) {
    // Pages' requests for windows reach "create" whether or not the user
    // clicked, so that the link policy decides them by the user's own
    // gestures and says when one is refused; the engine would drop those
    // without a click unseen.
    webkit_settings_set_javascript_can_open_windows_automatically(
        webkit_web_view_get_settings(pWebView), TRUE);
    ApplyZoomLevel(pWebView);
    GuardHistory(pWebView);
    ConnectSignals(pWebView);
}

// The view may still speak while its units are taken down: it is told
// nothing more from here on, and what is on display for its page goes.
CBrowserView::~CBrowserView() {
    if (WebKitWebView* pWebView = GetWebView())
        g_signal_handlers_disconnect_by_data(pWebView, this);
    OnDestroy();
}

// Every engine signal of the view the owner takes, each once. The handlers
// run ahead of the view's own, so a unit sees a key or a click before the
// page does.
void CBrowserView::ConnectSignals(WebKitWebView* pWebView) {
    using CView = WebKitWebView;
    struct CSignal {
        const char* pszName;
        GCallback handler;
    };
    const CSignal kSignals[] = {
        {"load-changed",
         G_CALLBACK(+[](CView*, WebKitLoadEvent e, CBrowserView* p) { p->OnLoadChanged(e); })},
        {"load-failed",
         G_CALLBACK(+[](CView*, WebKitLoadEvent, const char* uri, GError* error,
                        CBrowserView* p) -> gboolean { return p->OnLoadFailed(uri, error); })},
        {"load-failed-with-tls-errors",
         G_CALLBACK(
             +[](CView*, const char* uri, GTlsCertificate*, GTlsCertificateFlags,
                 CBrowserView* p) -> gboolean { return p->OnLoadFailedWithTlsErrors(uri); })},
        {"web-process-terminated",
         G_CALLBACK(+[](CView*, WebKitWebProcessTerminationReason reason, CBrowserView* p) {
             p->OnWebProcessTerminated(reason);
         })},
        {"notify::is-web-process-responsive",
         G_CALLBACK(+[](CView*, GParamSpec*, CBrowserView* p) { p->OnResponsiveChanged(); })},
        {"decide-policy",
         G_CALLBACK(
             +[](CView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                 CBrowserView* p) -> gboolean { return p->OnDecidePolicy(decision, type); })},
        {"create", G_CALLBACK(+[](CView*, WebKitNavigationAction* action, CBrowserView* p) {
             return p->OnCreate(action);
         })},
        {"notify::uri",
         G_CALLBACK(+[](CView*, GParamSpec*, CBrowserView* p) { p->OnUriChanged(); })},
        {"notify::is-loading",
         G_CALLBACK(+[](CView*, GParamSpec*, CBrowserView* p) { p->OnIsLoadingChanged(); })},
        {"notify::estimated-load-progress",
         G_CALLBACK(+[](CView*, GParamSpec*, CBrowserView* p) { p->OnProgressChanged(); })},
        {"notify::title",
         G_CALLBACK(+[](CView*, GParamSpec*, CBrowserView* p) { p->OnTitleChanged(); })},
        {"mouse-target-changed",
         G_CALLBACK(+[](CView*, WebKitHitTestResult* hit, guint, CBrowserView* p) {
             p->OnMouseTargetChanged(hit);
         })},
        {"ready-to-show", G_CALLBACK(+[](CView*, CBrowserView* p) { p->OnReadyToShow(); })},
        {"close", G_CALLBACK(+[](CView*, CBrowserView* p) { p->OnClose(); })},
        {"script-dialog",
         G_CALLBACK(+[](CView*, WebKitScriptDialog* dialog, CBrowserView* p) -> gboolean {
             return p->OnScriptDialog(dialog);
         })},
        {"print", G_CALLBACK(+[](CView*, WebKitPrintOperation* operation,
                                 CBrowserView* p) -> gboolean { return p->OnPrint(operation); })},
        {"authenticate",
         G_CALLBACK(+[](CView*, WebKitAuthenticationRequest* request, CBrowserView* p) -> gboolean {
             return p->OnAuthenticate(request);
         })},
        {"permission-request",
         G_CALLBACK(+[](CView*, WebKitPermissionRequest* request, CBrowserView* p) -> gboolean {
             return p->OnPermissionRequest(request);
         })},
        {"context-menu",
         G_CALLBACK(+[](CView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                        CBrowserView* p) -> gboolean { return p->OnContextMenu(menu, hit); })},
        {"button-press-event",
         G_CALLBACK(+[](GtkWidget*, GdkEventButton* event, CBrowserView* p) -> gboolean {
             return p->OnButtonPress(event);
         })},
        {"button-release-event",
         G_CALLBACK(+[](GtkWidget*, GdkEventButton* event, CBrowserView* p) -> gboolean {
             p->OnButtonRelease(event);
             return FALSE;
         })},
        {"enter-fullscreen",
         G_CALLBACK(+[](CView*, CBrowserView* p) -> gboolean { return p->OnEnterFullscreen(); })},
        {"leave-fullscreen", G_CALLBACK(+[](CView*, CBrowserView* p) -> gboolean {
             p->OnLeaveFullscreen();
             return FALSE;
         })},
        {"key-press-event",
         G_CALLBACK(+[](GtkWidget*, GdkEventKey* event, CBrowserView* p) -> gboolean {
             p->OnKey(event);
             return FALSE;
         })},
        {"key-release-event",
         G_CALLBACK(+[](GtkWidget*, GdkEventKey* event, CBrowserView* p) -> gboolean {
             p->OnKey(event);
             return FALSE;
         })},
        {"scroll-event",
         G_CALLBACK(+[](GtkWidget*, GdkEventScroll* event, CBrowserView* p) -> gboolean {
             return p->OnScroll(event);
         })},
        {"drag-data-received",
         G_CALLBACK(+[](GtkWidget*, GdkDragContext* context, int, int, GtkSelectionData* data,
                        guint, guint, CBrowserView* p) { p->OnDragDataReceived(context, data); })},
        {"drag-drop",
         G_CALLBACK(+[](GtkWidget*, GdkDragContext* context, int, int, guint time,
                        CBrowserView* p) -> gboolean { return p->OnDragDrop(context, time); })},
        {"destroy", G_CALLBACK(+[](GtkWidget*, CBrowserView* p) { p->OnDestroy(); })},
    };
    for (const CSignal& signal : kSignals)
        g_signal_connect(pWebView, signal.pszName, signal.handler, this);
}

// Each load event in this order: what the owner derives first, then the
// units that follow the document, those that act on the page, the status
// bar, and last whatever shows the committed address.
void CBrowserView::OnLoadChanged(WebKitLoadEvent loadEvent) {
    const bool bCommittedChanged = m_state.OnLoadChanged(loadEvent);
    if (loadEvent == WEBKIT_LOAD_STARTED)
        HurryMemoryWatch();
    m_redirectRefusal.OnLoadChanged(loadEvent);
    m_documentCompletion.OnLoadChanged(loadEvent);
    m_history.OnLoadChanged(loadEvent);
    m_pointerLock.OnLoadChanged(loadEvent);
    m_fullscreen.OnLoadChanged(loadEvent);
    m_findBar.OnLoadChanged(loadEvent);
    m_downloadLimit.OnLoadChanged(loadEvent);
    m_dialogs.OnLoadChanged(loadEvent);
    m_printing.OnLoadChanged(loadEvent);
    m_leaveWatch.OnLoadChanged(loadEvent);
    m_sessionEntry.OnLoadChanged(loadEvent);
    m_restoreOffer.OnLoadChanged(loadEvent);
    m_loadProgress.OnLoadChanged(loadEvent);
    if (bCommittedChanged)
        OnCommittedChanged();
}

bool CBrowserView::OnLoadFailed(const char* uri, GError* error) {
    return m_loadFaults.OnLoadFailed(uri, error);
}

bool CBrowserView::OnLoadFailedWithTlsErrors(const char* uri) {
    m_state.OnUntrustedCertificate(uri);
    return m_loadFaults.OnLoadFailedWithTlsErrors(uri);
}

void CBrowserView::OnWebProcessTerminated(WebKitWebProcessTerminationReason reason) {
    m_leaveWatch.OnWebProcessTerminated();
    m_unresponsiveNotice.OnWebProcessTerminated();
    // The refusal of a redirect first; the page of a stopped process when
    // it was none.
    m_redirectRefusal.OnWebProcessTerminated(reason);
}

void CBrowserView::OnResponsiveChanged() {
    m_unresponsiveNotice.OnResponsiveChanged();
}

// The window decides first what it alone shows, then the link policy; a
// response the view cannot show is downloaded; the units that only follow
// navigations see the rest, and a form that would leave a secure page in
// the clear waits for the user.
bool CBrowserView::OnDecidePolicy(WebKitPolicyDecision* pDecision, WebKitPolicyDecisionType type) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        m_redirectRefusal.OnResponsePolicy(WEBKIT_RESPONSE_POLICY_DECISION(pDecision));
        switch (m_window.OnResponse(WEBKIT_RESPONSE_POLICY_DECISION(pDecision))) {
        case CViewWindow::CResponseVerdict::show:
            return false;
        case CViewWindow::CResponseVerdict::refused:
            webkit_policy_decision_ignore(pDecision);
            return true;
        case CViewWindow::CResponseVerdict::undecided:
            break;
        }
    }
    if (HandleNavigationPolicy(m_state, pDecision, type))
        return true;
    if (DownloadUnshowableResponse(pDecision, type))
        return true;
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* pAction = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(pDecision));
        WebKitURIRequest* request =
            pAction ? webkit_navigation_action_get_request(pAction) : nullptr;
        m_downloadLimit.OnNavigationAction(pAction);
        const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        m_redirectRefusal.OnNavigationAction(uri);
        m_loadProgress.OnNavigationAction(uri);
    }
    return m_insecureForm.OnDecidePolicy(pDecision, type);
}

GtkWidget* CBrowserView::OnCreate(WebKitNavigationAction* pAction) {
    return HandleWindowRequest(m_state, pAction);
}

void CBrowserView::OnUriChanged() {
    if (m_state.OnUriChanged())
        OnCommittedChanged();
}

void CBrowserView::OnIsLoadingChanged() {
    m_documentCompletion.OnIsLoadingChanged();
    m_loadProgress.OnProgressChanged();
}

void CBrowserView::OnProgressChanged() {
    m_loadProgress.OnProgressChanged();
}

void CBrowserView::OnTitleChanged() {
    WebKitWebView* pWebView = GetWebView();
    const char* title = pWebView ? webkit_web_view_get_title(pWebView) : nullptr;
    m_documentCompletion.OnTitleChanged();
    m_window.OnTitleChanged(title ? title : "");
    m_history.OnTitleChanged();
}

// A link's address under the pointer, in the status bar, without the
// user name and password part a page can make look like a site.
void CBrowserView::OnMouseTargetChanged(WebKitHitTestResult* pHit) {
    const char* uri = webkit_hit_test_result_context_is_link(pHit)
                          ? webkit_hit_test_result_get_link_uri(pHit)
                          : nullptr;
    m_window.ShowStatus(uri ? SplitAddress(uri).Whole() : "");
}

void CBrowserView::OnReadyToShow() {
    m_window.OnReadyToShow();
}

// The page agreed to close: the close box's guard closes the window when
// the user is closing it; otherwise the window decides.
void CBrowserView::OnClose() {
    if (m_closeGuard.IsClosing())
        m_closeGuard.OnClose(); // may take this owner with the window
    else
        m_window.OnPageClosed();
}

bool CBrowserView::OnScriptDialog(WebKitScriptDialog* pDialog) {
    return m_dialogs.OnScriptDialog(pDialog);
}

bool CBrowserView::OnPrint(WebKitPrintOperation* pOperation) {
    return m_printing.OnPagePrint(pOperation);
}

bool CBrowserView::OnAuthenticate(WebKitAuthenticationRequest* pRequest) {
    WebKitWebView* pWebView = GetWebView();
    return pWebView && AskForLogIn(pWebView, pRequest);
}

bool CBrowserView::OnPermissionRequest(WebKitPermissionRequest* pRequest) {
    return m_pointerLock.OnPermissionRequest(pRequest);
}

bool CBrowserView::OnContextMenu(WebKitContextMenu* pMenu, WebKitHitTestResult* pHit) {
    return m_contextMenu.OnContextMenu(pMenu, pHit);
}

// Counted before the page can act on it. The mouse's back and forward
// buttons are the user's, not the page's.
bool CBrowserView::OnButtonPress(const GdkEventButton* event) {
    constexpr guint kBackButton = 8;
    constexpr guint kForwardButton = 9;
    if (event->button == kBackButton || event->button == kForwardButton) {
        if (event->type == GDK_BUTTON_PRESS)
            event->button == kBackButton ? GoBack() : GoForward();
        return true;
    }
    m_state.Gestures().OnButtonPress(event);
    m_fullscreen.OnPageButton(event);
    return false;
}

void CBrowserView::OnButtonRelease(const GdkEventButton* event) {
    m_fullscreen.OnPageButton(event);
}

bool CBrowserView::OnEnterFullscreen() {
    return m_fullscreen.OnEnterFullscreen();
}

void CBrowserView::OnLeaveFullscreen() {
    m_fullscreen.OnLeaveFullscreen();
}

void CBrowserView::OnKey(const GdkEventKey* event) {
    m_state.Gestures().OnKey(event);
    m_pointerLock.OnPageKey(event);
    m_fullscreen.OnPageKey(event);
}

bool CBrowserView::OnScroll(const GdkEventScroll* event) {
    WebKitWebView* pWebView = GetWebView();
    return pWebView && m_wheelZoom.OnScroll(pWebView, event);
}

void CBrowserView::OnDragDataReceived(GdkDragContext* context, GtkSelectionData* data) {
    m_linkDrops.OnDragDataReceived(context, data);
}

bool CBrowserView::OnDragDrop(GdkDragContext* context, guint time) {
    return m_linkDrops.OnDragDrop(context, time);
}

// The view is being taken down, still whole: what is on display for its
// page goes now.
void CBrowserView::OnDestroy() {
    m_closeGuard.Cancel();
    m_leaveWatch.Cancel();
    m_insecureForm.Dismiss();
    m_dialogs.Dismiss();
    m_printing.CloseDialog();
}

// The view's keys, wherever the focus is in its window, ahead of the
// window's own accelerators (F6 opens the address bar), each in this order.
std::vector<CKeyBinding> CBrowserView::KeyBindings() {
    constexpr auto kNone = GdkModifierType(0);
    constexpr auto kCtrl = GDK_CONTROL_MASK;
    constexpr auto kAlt = GDK_MOD1_MASK;
    constexpr auto kShift = GDK_SHIFT_MASK;
    const auto bShift = [](const GdkEventKey* event) {
        return (AfxKeyModifiers(event) & GDK_SHIFT_MASK) != 0;
    };
    const auto zoom = [this](int nSteps) {
        return [this, nSteps](const GdkEventKey*) {
            if (WebKitWebView* pWebView = GetWebView())
                nSteps ? StepZoomLevel(pWebView, nSteps) : ResetZoomLevel(pWebView);
            return true;
        };
    };
    return {
        // Escape leaves full screen, and goes on to close a bar it was
        // pressed in.
        {{{GDK_KEY_Escape}},
         [this](const GdkEventKey* event) {
             m_fullscreen.OnWindowKey(event);
             return false;
         }},
        // The address bar.
        {{{GDK_KEY_l, kCtrl}, {GDK_KEY_d, kAlt}, {GDK_KEY_F6}},
         [this](const GdkEventKey*) {
             m_addressBar.Open();
             return true;
         }},
        // Find in page.
        {{{GDK_KEY_f, kCtrl}},
         [this](const GdkEventKey*) {
             m_findBar.Open();
             return true;
         }},
        {{{GDK_KEY_F3, kNone, kShift}},
         [this, bShift](const GdkEventKey* event) {
             m_findBar.FindAgain(bShift(event));
             return true;
         }},
        {{{GDK_KEY_Return, kNone, kShift},
          {GDK_KEY_KP_Enter, kNone, kShift},
          {GDK_KEY_ISO_Enter, kNone, kShift}},
         [this, bShift](const GdkEventKey* event) {
             return m_findBar.OnEntryEnter(bShift(event));
         }},
        // Escape closes the bar that has the focus; elsewhere it is the page's.
        {{{GDK_KEY_Escape}},
         [this](const GdkEventKey*) {
             return m_findBar.CloseIfFocused() || m_addressBar.CloseIfFocused();
         }},
        // The history bar: Ctrl+H, and its own keys while it has the focus.
        {{}, [this](const GdkEventKey* event) { return m_historyBar.OnWindowKey(event); }},
        // Zoom.
        {{{GDK_KEY_plus, kCtrl, kShift},
          {GDK_KEY_equal, kCtrl, kShift},
          {GDK_KEY_KP_Add, kCtrl, kShift}},
         zoom(1)},
        {{{GDK_KEY_minus, kCtrl, kShift},
          {GDK_KEY_underscore, kCtrl, kShift},
          {GDK_KEY_KP_Subtract, kCtrl, kShift}},
         zoom(-1)},
        {{{GDK_KEY_0, kCtrl, kShift},
          {GDK_KEY_KP_0, kCtrl, kShift},
          {GDK_KEY_KP_Insert, kCtrl, kShift}},
         zoom(0)},
        // Back and forward; Backspace stays with the page.
        {{{GDK_KEY_Left, kAlt}, {GDK_KEY_KP_Left, kAlt}, {GDK_KEY_Back}},
         [this](const GdkEventKey*) {
             GoBack();
             return true;
         }},
        {{{GDK_KEY_Right, kAlt}, {GDK_KEY_KP_Right, kAlt}, {GDK_KEY_Forward}},
         [this](const GdkEventKey*) {
             GoForward();
             return true;
         }},
        // Clearing browsing data.
        {{{GDK_KEY_Delete, GdkModifierType(kCtrl | kShift)},
          {GDK_KEY_KP_Delete, GdkModifierType(kCtrl | kShift)}},
         [this](const GdkEventKey*) {
             if (WebKitWebView* pWebView = GetWebView())
                 ShowClearDataDialog(pWebView, m_state.GetReport());
             return true;
         }},
        // What the window itself has (the main window's downloads bar).
        {{}, [this](const GdkEventKey* event) { return m_window.OnWindowKey(event); }},
    };
}

bool CBrowserView::GoBack() {
    WebKitWebView* pWebView = GetWebView();
    if (!pWebView || !webkit_web_view_can_go_back(pWebView))
        return false;
    LeavePage([pWebView] { webkit_web_view_go_back(pWebView); });
    return true;
}

bool CBrowserView::GoForward() {
    WebKitWebView* pWebView = GetWebView();
    if (!pWebView || !webkit_web_view_can_go_forward(pWebView))
        return false;
    LeavePage([pWebView] { webkit_web_view_go_forward(pWebView); });
    return true;
}

// 后退, 前进 and 刷新 of the context menu, as the window's own commands.
void CBrowserView::OnMenuNavigate(WebKitContextMenuAction action) {
    WebKitWebView* pWebView = GetWebView();
    if (action == WEBKIT_CONTEXT_MENU_ACTION_GO_BACK)
        GoBack();
    else if (action == WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD)
        GoForward();
    else if (action == WEBKIT_CONTEXT_MENU_ACTION_RELOAD && pWebView)
        LeavePage([pWebView] { webkit_web_view_reload(pWebView); });
}

void CBrowserView::OnCommittedChanged() {
    m_addressBar.OnCommittedChanged();
    m_window.OnCommittedChanged();
}

void CBrowserView::LeavePage(const std::function<void()>& fnNavigate) {
    m_dialogs.Dismiss();
    m_insecureForm.Dismiss();
    m_leaveWatch.Leave(fnNavigate);
}

void CBrowserView::OpenUserAddress(const std::string& address) {
    if (WebKitWebView* pWebView = GetWebView())
        LeavePage([pWebView, address] { webkit_web_view_load_uri(pWebView, address.c_str()); });
}

void CBrowserView::PrintPage() {
    m_printing.Print();
}

void CBrowserView::ClosePageWindow(std::function<void()> fnClose) {
    // The close box wins over the page's dialogs; a second press while the
    // page is asked closes at once.
    if (!m_closeGuard.IsClosing())
        m_dialogs.Dismiss();
    m_closeGuard.RequestClose(std::move(fnClose));
}

} // namespace browser
