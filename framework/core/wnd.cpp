#include "wnd.h"

#include "framewnd.h"
#include "windowsystem.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {
CWindowSystem* g_pWindowSystem = nullptr;
} // namespace

CWindowSystem* AfxGetWindowSystem() {
    return g_pWindowSystem;
}

void AfxSetWindowSystem(CWindowSystem* pSystem) {
    g_pWindowSystem = pSystem;
}

CWnd::~CWnd() = default;

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    (void)cs;
    return TRUE;
}

int CWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    (void)lpCreateStruct;
    return 0;
}

CFrameWnd* CWnd::GetParentFrame() const {
    for (CWnd* p = m_pParentWnd; p; p = p->m_pParentWnd) {
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(p))
            return pFrame;
    }
    return nullptr;
}

void CWnd::ShowWindow(int nCmdShow) {
    if (CWindowSystem* pSystem = AfxGetWindowSystem(); pSystem && m_hWnd)
        pSystem->ShowWindow(m_hWnd, nCmdShow);
}

void CWnd::UpdateWindow() {
    if (CWindowSystem* pSystem = AfxGetWindowSystem(); pSystem && m_hWnd)
        pSystem->UpdateWindow(m_hWnd);
}

void CWnd::SetWindowText(std::string_view text) {
    m_strWindowText = text;
    if (CWindowSystem* pSystem = AfxGetWindowSystem(); pSystem && m_hWnd)
        pSystem->SetWindowText(m_hWnd, m_strWindowText);
}
