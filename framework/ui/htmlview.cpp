#include "htmlview.h"

#include "../core/afxres.h"
#include "../core/framewnd.h"
#include "documentcompletion.h"
#include "editstate.h"
#include "linkpolicy.h"
#include "loadfaults.h"
#include "loadprogress.h"
#include "pagefeatures.h"
#include "webcontext.h"
#include "widget.h"

#include <webkit2/webkit2.h>

// The view's units, one for each job, wired to its web view.
struct CHtmlViewPeer {
    WebKitWebView* pWebView = nullptr;
    CLoadFaults loadFaults;                 // our pages in place of those that cannot be shown
    CDocumentCompletion documentCompletion; // uses loadFaults: made after it, gone before it
    CEditState editState;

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
};

namespace {

void OnPageMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self) {
    const char* uri = webkit_hit_test_result_context_is_link(hit)
                          ? webkit_hit_test_result_get_link_uri(hit)
                          : nullptr;
    static_cast<CHtmlView*>(self)->OnStatusTextChange(uri ? uri : "");
}

// A page asks for a new window (a link with a target, window.open, a form
// posted to a new window), or for an address of another program.
GtkWidget* OnPageCreate(WebKitWebView* webView, WebKitNavigationAction* action, gpointer self) {
    auto* pView = static_cast<CHtmlView*>(self);
    return AfxHandleWindowRequest(
        webView, action, [pView](const std::string& text) { pView->OnStatusTextChange(text); });
}

gboolean OnPageDecidePolicy(WebKitWebView* webView, WebKitPolicyDecision* decision,
                            WebKitPolicyDecisionType type, gpointer self) {
    auto* pView = static_cast<CHtmlView*>(self);
    return AfxHandleNavigationPolicy(webView, decision, type, [pView](const std::string& text) {
        pView->OnStatusTextChange(text);
    });
}

} // namespace

IMPLEMENT_DYNAMIC(CHtmlView, CView)

BEGIN_MESSAGE_MAP(CHtmlView, CView)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
END_MESSAGE_MAP()

CHtmlView::CHtmlView() : m_pPeer(std::make_unique<CHtmlViewPeer>()) {}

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
    peer.documentCompletion.Attach(peer.pWebView, peer.loadFaults,
                                   [this](const std::string& url) { OnDocumentComplete(url); });
    g_signal_connect(widget, "mouse-target-changed", G_CALLBACK(OnPageMouseTargetChanged), this);
    g_signal_connect(widget, "create", G_CALLBACK(OnPageCreate), this);
    g_signal_connect(widget, "decide-policy", G_CALLBACK(OnPageDecidePolicy), this);
    AfxWarnIfSandboxUnavailable();
    peer.editState.Attach(peer.pWebView);
    AfxEnablePageFeatures(peer.pWebView,
                          [this](const std::string& text) { OnStatusTextChange(text); });
    AfxShowLoadProgress(peer.pWebView, [this] { return GetParentFrame(); });
    return TRUE;
}

void CHtmlView::Navigate2(std::string_view url, uint32_t dwFlags) {
    (void)dwFlags;
    if (WebKitWebView* pWebView = m_pPeer->pWebView) {
        const std::string address(url);
        AfxLeavePage(pWebView,
                     [pWebView, address] { webkit_web_view_load_uri(pWebView, address.c_str()); });
    }
}

bool CHtmlView::GoBack() {
    if (!m_pPeer->pWebView || !webkit_web_view_can_go_back(m_pPeer->pWebView))
        return false;
    WebKitWebView* pWebView = m_pPeer->pWebView;
    AfxLeavePage(pWebView, [pWebView] { webkit_web_view_go_back(pWebView); });
    return true;
}

bool CHtmlView::GoForward() {
    if (!m_pPeer->pWebView || !webkit_web_view_can_go_forward(m_pPeer->pWebView))
        return false;
    WebKitWebView* pWebView = m_pPeer->pWebView;
    AfxLeavePage(pWebView, [pWebView] { webkit_web_view_go_forward(pWebView); });
    return true;
}

std::string CHtmlView::GetLocationURL() const {
    const char* uri = m_pPeer->pWebView ? webkit_web_view_get_uri(m_pPeer->pWebView) : nullptr;
    return uri ? uri : "";
}

std::string CHtmlView::GetLocationName() const {
    if (const std::string& name = m_pPeer->documentCompletion.GetLocationName(); !name.empty())
        return name;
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
        m_pPeer->editState.MarkStale();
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
    const CEditState& state = m_pPeer->editState;
    pCmdUI->Enable(state.CanRun(pCmdUI->m_nID) || (pCmdUI->m_bAboutToRun && state.IsUnsettled()));
}

void CHtmlView::CloseFrameThroughPage(std::function<void()> fnClose) {
    if (m_pPeer->pWebView)
        AfxClosePageWindow(m_pPeer->pWebView, std::move(fnClose));
    else
        fnClose();
}

void CHtmlView::OnFilePrint() {
    if (m_pPeer->pWebView)
        AfxPrintPage(m_pPeer->pWebView);
}

void CHtmlView::OnDraw(CDC* pDC) {
    (void)pDC; // the web view paints itself
}
