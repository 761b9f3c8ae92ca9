#include "../core/controlbar.h"

#include "../core/framewnd.h"

#include <gtk/gtk.h>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CFrameWnd* CControlBar::AttachToFrame(CWnd* pParentWnd, uint32_t dwStyle, UINT nID) {
    auto* pFrame = dynamic_cast<CFrameWnd*>(pParentWnd);
    if (!pFrame)
        return nullptr;
    m_pParentWnd = pParentWnd;
    m_nID = nID;
    m_dwStyle = dwStyle & 0xFFFF;
    return pFrame;
}

void CControlBar::DockInFrame(CFrameWnd* pFrame, GtkWidget* pDocked, bool bVisible) {
    pFrame->DockControlBarWidget(pDocked, m_dwStyle);
    gtk_widget_set_visible(pDocked, bVisible);
    pFrame->AddControlBar(this);
}
