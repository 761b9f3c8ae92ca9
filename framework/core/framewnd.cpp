#include "framewnd.h"

#include "controlbar.h"
#include "doctemplate.h"
#include "document.h"
#include "resources.h"
#include "view.h"
#include "winapp.h"
#include "windowsystem.h"

#include "caption.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT nIDResource, uint32_t dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    m_pParentWnd = pParentWnd;
    const std::string docString = AfxLoadString(nIDResource);
    m_strTitle = docString.substr(0, docString.find('\n'));

    CREATESTRUCT cs;
    cs.style = dwDefaultStyle;
    cs.lpszName = m_strTitle;
    cs.lpCreateParams = pContext;
    if (!PreCreateWindow(cs)) {
        delete this;
        return FALSE;
    }
    m_dwStyle = cs.style;
    if (!CreateFrameWidget(cs, nIDResource)) {
        delete this;
        return FALSE;
    }
    if (OnCreate(&cs) == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::CreateFrameWidget(const CREATESTRUCT& cs, UINT nIDResource) {
    CWindowSystem* pSystem = AfxGetWindowSystem();
    return !pSystem || pSystem->CreateFrameWindow(this, cs, nIDResource);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // The caption shows the document's title before the window title.
    cs.style |= FWS_ADDTOTITLE;
    return CWnd::PreCreateWindow(cs);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    return OnCreateClient(lpCreateStruct, pContext) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    (void)lpcs;
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext) != nullptr;
    return TRUE;
}

CView* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    auto* pView = dynamic_cast<CView*>(pContext->m_pNewViewClass->CreateObject());
    if (!pView)
        return nullptr;
    m_pView.reset(pView);
    if (!pView->Create(this, nID, pContext)) {
        m_pView.reset();
        return nullptr;
    }
    AttachClientWidget(pView);
    return pView;
}

void CFrameWnd::AttachClientWidget(CView* pView) {
    if (CWindowSystem* pSystem = AfxGetWindowSystem(); pSystem && m_hWnd && pView->m_hWnd)
        pSystem->AttachClientWindow(this, pView);
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible) {
    (void)pDoc;
    if (!m_pViewActive && m_pView)
        SetActiveView(m_pView.get());
    if (m_pView)
        m_pView->OnInitialUpdate();
    CompleteWindow();
    if (bMakeVisible)
        ActivateFrame();
    OnUpdateFrameTitle(true);
}

void CFrameWnd::CompleteWindow() {
    if (CWindowSystem* pSystem = AfxGetWindowSystem(); pSystem && m_hWnd)
        pSystem->CompleteFrameWindow(this);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1) {
        CWinApp* pApp = AfxGetApp();
        nCmdShow = pApp ? pApp->m_nCmdShow : SW_SHOWNORMAL;
    }
    ShowWindow(nCmdShow);
    if (CWindowSystem* pSystem = AfxGetWindowSystem(); pSystem && m_hWnd)
        pSystem->BringWindowToTop(m_hWnd);
}

void CFrameWnd::OnUpdateFrameTitle(bool bAddToTitle) {
    CDocument* pDoc = GetActiveDocument();
    if (!pDoc && m_pView)
        pDoc = m_pView->GetDocument();
    if (bAddToTitle && (m_dwStyle & FWS_ADDTOTITLE) && pDoc)
        SetWindowText(AfxComposeCaption(pDoc->GetTitle(), m_strTitle));
    else
        SetWindowText(m_strTitle);
}

bool CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra))
        return true;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra))
        return true;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra);
}

namespace {
// Records the state a command's handlers give it.
class CStateCmdUI : public CCmdUI {
public:
    bool m_bEnabled = true;
    void Enable(bool bOn) override {
        m_bEnabled = bOn;
        CCmdUI::Enable(bOn);
    }
};
} // namespace

bool CFrameWnd::IsCommandEnabled(UINT nID, bool bAboutToRun) {
    CStateCmdUI state;
    state.m_nID = nID;
    state.m_bAboutToRun = bAboutToRun;
    state.DoUpdate(this, true);
    return state.m_bEnabled;
}

bool CFrameWnd::ExecuteCommand(UINT nID) {
    return IsCommandEnabled(nID, true) && AfxExecuteCommand(this, nID);
}

std::string CFrameWnd::GetMessageString(UINT nID) const {
    if (nID == 0)
        return {};
    const std::string text = AfxLoadString(nID);
    return text.substr(0, text.find('\n'));
}

std::string CFrameWnd::GetIdleMessage() const {
    return AfxLoadString(AFX_IDS_IDLEMESSAGE);
}

void CFrameWnd::SetMessageText(UINT nID) {
    if (nID == AFX_IDS_IDLEMESSAGE) {
        ClearPaneText(CMessagePane::message);
        return;
    }
    SetMessageText(GetMessageString(nID));
}

CControlBar* CFrameWnd::GetMessageBar() const {
    for (CControlBar* pBar : m_listControlBars) {
        if (pBar->GetDlgCtrlID() == AFX_IDW_STATUS_BAR)
            return pBar;
    }
    return nullptr;
}

void CFrameWnd::SetMessageText(std::string_view text) {
    SetPaneText(CMessagePane::message, text);
}

void CFrameWnd::SetPaneText(CMessagePane::Source source, std::string_view text,
                            bool bUntilReplaced) {
    m_messagePane.Set(source, text, bUntilReplaced);
    UpdateMessagePane();
}

void CFrameWnd::ClearPaneText(CMessagePane::Source source) {
    m_messagePane.Clear(source);
    UpdateMessagePane();
}

void CFrameWnd::UpdateMessagePane() {
    if (CControlBar* pBar = GetMessageBar())
        pBar->SetMessageText(m_messagePane.Text(GetIdleMessage()));
}

void CFrameWnd::AddControlBar(CControlBar* pBar) {
    m_listControlBars.push_back(pBar);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    for (CControlBar* pBar : m_listControlBars)
        pBar->OnUpdateCmdUI(this);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
    CWindowSystem* pSystem = AfxGetWindowSystem();
    pCmdUI->Enable(pSystem && pSystem->IsKeyLocked(pCmdUI->m_nID));
}

void CFrameWnd::DestroyWindow() {
    if (m_bDestroying)
        return;
    m_bDestroying = true;
    if (CWindowSystem* pSystem = AfxGetWindowSystem(); pSystem && m_hWnd)
        pSystem->DestroyWindow(m_hWnd); // ends in OnNcDestroy
    else
        OnNcDestroy();
}

void CFrameWnd::OnClose() {
    DestroyWindow();
}

void CFrameWnd::OnNcDestroy() {
    m_listControlBars.clear();
    CDocTemplate* pTemplate = nullptr;
    if (m_pView) {
        if (CDocument* pDoc = m_pView->GetDocument())
            pTemplate = pDoc->GetDocTemplate();
    }
    m_pViewActive = nullptr;
    m_pView.reset();
    if (auto* pSingle = dynamic_cast<CSingleDocTemplate*>(pTemplate))
        pSingle->OnFrameDestroyed(this);
    CWinApp* pApp = AfxGetApp();
    const bool bMain = pApp && pApp->m_pMainWnd == this;
    if (bMain)
        pApp->m_pMainWnd = nullptr;
    delete this;
    if (bMain)
        pApp->OnMainWindowDestroyed();
}

void CFrameWnd::Dump(CDumpContext& dc) const {
    CWnd::Dump(dc);
    dc << "title = " << m_strTitle << '\n';
}
