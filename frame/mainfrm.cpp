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
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, kChildVisible | CBRS_TOP, CRect{0, 0, 0, 0},
                            AFX_IDW_TOOLBAR) ||
        !m_toolBar.LoadToolBar(IDR_MAIN)) {
        TRACE0("Failed to create toolbar\n");
        return -1;
    }
    if (!m_dialogBar.Create(this, IDR_MAIN, CBRS_ALIGN_TOP, AFX_IDW_DIALOGBAR)) {
        TRACE0("Failed to create dialogbar\n");
        return -1;
    }
    if (!m_reBar.Create(this, RBS_BANDBORDERS,
                        kChildVisible | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                        AFX_IDW_REBAR) ||
        !m_reBar.AddBar(&m_toolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP) ||
        !m_reBar.AddBar(&m_dialogBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP)) {
        TRACE0("Failed to create rebar\n");
        return -1;
    }
    if (!m_statusBar.Create(this, kChildVisible | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_statusBar.SetIndicators(kIndicators, std::size(kIndicators))) {
        TRACE0("Failed to create status bar\n");
        return -1;
    }
    m_toolBar.SetBarStyle(m_toolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    return 0;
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
