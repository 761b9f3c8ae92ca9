#include "../core/framewnd.h"
#include "../core/resources.h"
#include "controlbars.h"
#include "dialogtemplate.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, uint32_t nStyle, UINT nID) {
    auto* pFrame = dynamic_cast<CFrameWnd*>(pParentWnd);
    const CDialogResource* pRes = AfxGetResourceHandle().FindDialog(nIDTemplate);
    if (!pFrame || !pRes)
        return FALSE;
    m_pParentWnd = pParentWnd;
    m_nID = nID;
    m_dwStyle = nStyle;
    CDialogControls controls;
    m_hWnd = AfxBuildDialogContent(*pRes, controls);
    pFrame->DockControlBarWidget(m_hWnd, m_dwStyle);
    // The bar shows itself once its controls exist.
    gtk_widget_show(m_hWnd);
    pFrame->AddControlBar(this);
    return TRUE;
}
