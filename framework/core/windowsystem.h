// What the framework asks of the window system: the widgets behind its
// windows, the event loop and the desktop's own dialogs. The user-interface
// layer installs its implementation at start-up (GTK, in framework/ui).
// Until one is installed windows have no widgets, which is how the unit
// tests run the framework's logic without a display.
#pragma once

#include "wnd.h"

#include <cstdint>
#include <string>
#include <string_view>

class CFrameWnd;
class CView;

class CWindowSystem {
public:
    virtual ~CWindowSystem() = default;

    // Any window's widget.
    virtual void ShowWindow(HWND hWnd, int nCmdShow) = 0;
    // Has the widget painted again.
    virtual void UpdateWindow(HWND hWnd) = 0;
    // The caption, for a top-level window; other widgets have none.
    virtual void SetWindowText(HWND hWnd, std::string_view text) = 0;
    // Brings a top-level window to the front.
    virtual void BringWindowToTop(HWND hWnd) = 0;
    // Destroys the widget and its children. For a frame's window, the
    // frame's OnNcDestroy follows once the window has gone.
    virtual void DestroyWindow(HWND hWnd) = 0;

    // Makes the frame's top-level window (its m_hWnd) with the accelerators
    // and icon of resource nIDResource; false on failure. Its menu bar
    // follows in CompleteFrameWindow.
    virtual bool CreateFrameWindow(CFrameWnd* pFrame, const CREATESTRUCT& cs, UINT nIDResource) = 0;
    // Adds the frame's menu bar, once; called from InitialUpdateFrame, when
    // the view has asked for its first page (so that the page need not wait
    // for the menus) and before the frame is shown.
    virtual void CompleteFrameWindow(CFrameWnd* pFrame) = 0;
    // Puts the view's widget into the frame's client area.
    virtual void AttachClientWindow(CFrameWnd* pFrame, CView* pView) = 0;
    // Puts a control bar's widget in the frame's dock at the edge its style
    // names, shown or hidden.
    virtual void DockControlBar(CFrameWnd* pFrame, HWND hBar, uint32_t dwBarStyle,
                                bool bVisible) = 0;
    // Whether the lock key of a status bar indicator (ID_INDICATOR_CAPS,
    // ID_INDICATOR_NUM, ID_INDICATOR_SCRL) is on.
    virtual bool IsKeyLocked(UINT nIndicatorID) = 0;

    // Runs events until QuitEventLoop.
    virtual void RunEventLoop() = 0;
    virtual void QuitEventLoop() = 0;
    // The desktop's file dialog, titled title, starting from fileName; false
    // when the user cancels.
    virtual bool PromptFileName(std::string& fileName, std::string_view title, bool bOpenFileDialog,
                                HWND hOwner) = 0;
    // The desktop's page setup dialog.
    virtual void PrintSetup(HWND hOwner) = 0;
};

// The window system in use: null until the user-interface layer installs one.
CWindowSystem* AfxGetWindowSystem();
void AfxSetWindowSystem(CWindowSystem* pSystem);
