// The window system on GTK: what the framework's windows, frames and
// application ask of it (see ../core/windowsystem.h). The members are
// defined beside the code they belong with: wnd_gtk.cpp, framewnd_gtk.cpp
// and winapp_gtk.cpp.
#pragma once

#include "../core/windowsystem.h"

class CGtkWindowSystem : public CWindowSystem {
public:
    void ShowWindow(HWND hWnd, int nCmdShow) override;
    void UpdateWindow(HWND hWnd) override;
    void SetWindowText(HWND hWnd, std::string_view text) override;
    void BringWindowToTop(HWND hWnd) override;
    void DestroyWindow(HWND hWnd) override;

    bool CreateFrameWindow(CFrameWnd* pFrame, const CREATESTRUCT& cs, UINT nIDResource) override;
    void CompleteFrameWindow(CFrameWnd* pFrame) override;
    void AttachClientWindow(CFrameWnd* pFrame, CView* pView) override;
    void DockControlBar(CFrameWnd* pFrame, HWND hBar, uint32_t dwBarStyle, bool bVisible) override;
    bool IsKeyLocked(UINT nIndicatorID) override;

    void RunEventLoop() override;
    void QuitEventLoop() override;
    bool PromptFileName(std::string& fileName, std::string_view title, bool bOpenFileDialog,
                        HWND hOwner) override;
    void PrintSetup(HWND hOwner) override;
};
