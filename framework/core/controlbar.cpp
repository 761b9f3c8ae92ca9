/*
 * Holds the two ends of creating a bar: AttachToFrame records parent, id and style, and
 * DockInFrame later places the widget by that stored style and registers the bar with the frame.
 */
#include "controlbar.h"

#include "framewnd.h"
#include "windowsystem.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CFrameWnd* CControlBar::AttachToFrame(CWnd* pParentWnd, uint32_t dwStyle, UINT nID) {
    auto* pFrame = dynamic_cast<CFrameWnd*>(pParentWnd);
    if (!pFrame)
        return nullptr;
    m_pParentWnd = pParentWnd;
    m_nID = nID;
    // Keeps the low 16 bits, the range in which the CBRS_ values lie.
    m_dwStyle = dwStyle & 0xFFFF;
    return pFrame;
}

void CControlBar::DockInFrame(CFrameWnd* pFrame, HWND hDocked, bool bVisible) {
    if (CWindowSystem* pSystem = AfxGetWindowSystem(); pSystem && hDocked)
        pSystem->DockControlBar(pFrame, hDocked, m_dwStyle, bVisible);
    pFrame->AddControlBar(this);
}
