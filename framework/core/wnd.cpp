#include "wnd.h"

#include "framewnd.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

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
