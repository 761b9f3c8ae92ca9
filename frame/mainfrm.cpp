#include "mainfrm.h"

#include "framework/core/messagebox.h"
#include "framework/core/trace.h"
#include "home/dlgaddress.h"
#include "res/resource.h"
#include "trelvane_settings.h"

#include <string>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_COMMAND(ID_NAV_SET_HOME, OnNavSetHome)
ON_COMMAND(ID_FEEDBACK, OnFeedback)
END_MESSAGE_MAP()

namespace {
// The status bar's panes.
constexpr UINT kIndicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

constexpr uint32_t kChildVisible = WS_CHILD | WS_VISIBLE;
} // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // The view; the bars come in InitialUpdateFrame.
    return CFrameWnd::OnCreate(lpCreateStruct);
}

// The view asks for its first page before the menu bar and the other bars
// are put together: the page's web process starts while the rest of the
// window is built, and the window shows, captioned 无标题, once all of it is
// there.
void CMainFrame::InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible) {
    CFrameWnd::InitialUpdateFrame(pDoc, false);
    if (!m_bBarsCreated) {
        if (!CreateBars()) {
            DestroyWindow(); // deletes this frame
            return;
        }
        m_bBarsCreated = true;
    }
    if (bMakeVisible)
        ActivateFrame();
}

bool CMainFrame::CreateBars() {
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, kChildVisible | CBRS_TOP, CRect{0, 0, 0, 0},
                            AFX_IDW_TOOLBAR) ||
        !m_toolBar.LoadToolBar(IDR_MAIN)) {
        TRACE0("Failed to create toolbar\n");
        return false;
    }
    if (!m_dialogBar.Create(this, IDR_MAIN, CBRS_ALIGN_TOP, AFX_IDW_DIALOGBAR)) {
        TRACE0("Failed to create dialogbar\n");
        return false;
    }
    if (!m_reBar.Create(this, RBS_BANDBORDERS,
                        kChildVisible | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                        AFX_IDW_REBAR) ||
        !m_reBar.AddBar(&m_toolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP) ||
        !m_reBar.AddBar(&m_dialogBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP)) {
        TRACE0("Failed to create rebar\n");
        return false;
    }
    if (!m_statusBar.Create(this, kChildVisible | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_statusBar.SetIndicators(kIndicators, std::size(kIndicators))) {
        TRACE0("Failed to create status bar\n");
        return false;
    }
    m_toolBar.SetBarStyle(m_toolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    return true;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    return CFrameWnd::PreCreateWindow(cs);
}

void CMainFrame::OnNavSetHome() {
    CDlgAddress dlg;
    dlg.DoModal();
}

void CMainFrame::OnFeedback() {
    std::string text = "有什么问题请发送邮件到";
    text += TRELVANE_CONTACT_EMAIL;
    text += "，谢谢您的参与0(∩_∩)O~";
    AfxMessageBox(text, MB_OK);
}

void CMainFrame::AssertValid() const {
    CFrameWnd::AssertValid();
}

void CMainFrame::Dump(CDumpContext& dc) const {
    CFrameWnd::Dump(dc);
}
