// A control bar: a strip docked to an edge of a frame (toolbar, dialog bar,
// rebar, status bar) whose items follow their commands' state.
#pragma once

#include "wnd.h"

#include <string_view>

// Bar styles.
enum : uint32_t {
    CBRS_TOOLTIPS = 0x0010,
    CBRS_FLYBY = 0x0020,
    CBRS_ALIGN_TOP = 0x2000,
    CBRS_ALIGN_BOTTOM = 0x8000,
    CBRS_TOP = CBRS_ALIGN_TOP | 0x0800,
    CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | 0x0200,
};

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    uint32_t GetBarStyle() const { return m_dwStyle; }
    virtual void SetBarStyle(uint32_t dwStyle) { m_dwStyle = dwStyle; }

    // Brings the bar's items up to date with their commands' state.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget) { (void)pTarget; }
    // Only the status bar has a message pane.
    virtual void SetMessageText(std::string_view text) { (void)text; }

protected:
    // The first and last steps of creating any bar: the frame it belongs
    // to (null when the parent is none), then its widget (or the widget that
    // carries it) placed in the frame's dock for its style.
    CFrameWnd* AttachToFrame(CWnd* pParentWnd, uint32_t dwStyle, UINT nID);
    void DockInFrame(CFrameWnd* pFrame, HWND hDocked, bool bVisible);

    uint32_t m_dwStyle = 0;
};
