#include "view.h"

#include "doctemplate.h"
#include "document.h"
#include "framewnd.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_UPDATE_COMMAND_UI_RANGE(ID_NEXT_PANE, ID_PREV_PANE, OnUpdateNextPaneMenu)
ON_COMMAND_EX_RANGE(ID_NEXT_PANE, ID_PREV_PANE, OnNextPaneCmd)
END_MESSAGE_MAP()

CView::~CView() {
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(CWnd* pParent, UINT nID, CCreateContext* pContext) {
    m_pParentWnd = pParent;
    m_nID = nID;
    CREATESTRUCT cs;
    if (!PreCreateWindow(cs) || !CreateWidget())
        return FALSE;
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    return OnCreate(&cs) == -1 ? FALSE : TRUE;
}

BOOL CView::CreateWidget() {
    return TRUE;
}

bool CView::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra);
}

void CView::OnUpdateNextPaneMenu(CCmdUI* pCmdUI) {
    pCmdUI->Enable(false);
}

bool CView::OnNextPaneCmd(UINT nID) {
    (void)nID;
    return true; // nothing to switch to
}

void CView::Dump(CDumpContext& dc) const {
    CWnd::Dump(dc);
    dc << "document = " << static_cast<const void*>(m_pDocument) << '\n';
}
