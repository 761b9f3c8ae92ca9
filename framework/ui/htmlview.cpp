#include "htmlview.h"

#include "../core/afxres.h"
#include "../core/framewnd.h"
#include "editstate.h"
#include "htmlviewhost.h"
#include "widget.h"

#include <webkit2/webkit2.h>

struct CHtmlViewPeer {
    std::unique_ptr<CHtmlViewSite> pSite; // the host's, with the web view
    WebKitWebView* pWebView = nullptr;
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

CHtmlViewHost*& Host() {
    static CHtmlViewHost* s_pHost = nullptr;
    return s_pHost;
}

} // namespace

IMPLEMENT_DYNAMIC(CHtmlView, CView)

BEGIN_MESSAGE_MAP(CHtmlView, CView)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
END_MESSAGE_MAP()

CHtmlView::CHtmlView() : m_pPeer(std::make_unique<CHtmlViewPeer>()) {}

CHtmlView::~CHtmlView() = default;

BOOL CHtmlView::CreateWidget() {
    CHtmlViewPeer& peer = *m_pPeer;
    if (Host())
        peer.pSite = Host()->CreateSite(*this);
    peer.pWebView = peer.pSite ? peer.pSite->GetWebView() : nullptr;
    if (!peer.pWebView)
        return FALSE;
    m_hWnd = AfxGetHandle(GTK_WIDGET(peer.pWebView));
    peer.editState.Attach(peer.pWebView);
    return TRUE;
}

void CHtmlView::Navigate2(std::string_view url, uint32_t dwFlags) {
    (void)dwFlags;
    if (WebKitWebView* pWebView = m_pPeer->pWebView) {
        const std::string address(url);
        LeavePage([pWebView, address] { webkit_web_view_load_uri(pWebView, address.c_str()); });
    }
}

bool CHtmlView::GoBack() {
    if (!m_pPeer->pWebView || !webkit_web_view_can_go_back(m_pPeer->pWebView))
        return false;
    WebKitWebView* pWebView = m_pPeer->pWebView;
    LeavePage([pWebView] { webkit_web_view_go_back(pWebView); });
    return true;
}

bool CHtmlView::GoForward() {
    if (!m_pPeer->pWebView || !webkit_web_view_can_go_forward(m_pPeer->pWebView))
        return false;
    WebKitWebView* pWebView = m_pPeer->pWebView;
    LeavePage([pWebView] { webkit_web_view_go_forward(pWebView); });
    return true;
}

std::string CHtmlView::GetLocationURL() const {
    const char* uri = m_pPeer->pWebView ? webkit_web_view_get_uri(m_pPeer->pWebView) : nullptr;
    return uri ? uri : "";
}

std::string CHtmlView::GetLocationName() const {
    if (m_pPeer->pSite) {
        if (std::string name = m_pPeer->pSite->GetLocationName(); !name.empty())
            return name;
    }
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
    if (m_pPeer->pSite)
        m_pPeer->pSite->ClosePageWindow(std::move(fnClose));
    else
        fnClose();
}

void CHtmlView::OnFilePrint() {
    if (m_pPeer->pSite)
        m_pPeer->pSite->PrintPage();
}

void CHtmlView::LeavePage(const std::function<void()>& fnNavigate) {
    if (m_pPeer->pSite)
        m_pPeer->pSite->LeavePage(fnNavigate);
}

void CHtmlView::OnDraw(CDC* pDC) {
    (void)pDC; // the web view paints itself
}

void AfxSetHtmlViewHost(CHtmlViewHost* pHost) {
    Host() = pHost;
}
