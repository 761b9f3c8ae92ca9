#include "../core/framewnd.h"
#include "../core/resources.h"
#include "controlbars.h"
#include "dialogtemplate.h"
#include "widget.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, uint32_t nStyle, UINT nID) {
    const CDialogResource* pRes = AfxGetResourceHandle().FindDialog(nIDTemplate);
    CFrameWnd* pFrame = pRes ? AttachToFrame(pParentWnd, nStyle, nID) : nullptr;
    if (!pFrame)
        return FALSE;
    CDialogControls controls;
    m_hWnd = AfxGetHandle(AfxBuildDialogContent(*pRes, controls));
    // The bar shows itself once its controls exist.
    DockInFrame(pFrame, m_hWnd, true);
    return TRUE;
}
