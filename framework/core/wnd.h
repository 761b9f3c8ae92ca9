// A window or control: a command target with a widget behind it. The
// widget is made and driven by the window system (see windowsystem.h);
// here it is only an opaque handle.
#pragma once

#include "cmdtarget.h"

#include <string>
#include <string_view>

class CFrameWnd;

// The widget behind a window. Only the user-interface layer knows what it
// is; everything above it passes the handle on unopened.
struct CNativeWidget;
using HWND = CNativeWidget*;

// What the user-interface layer keeps for a window besides its widget.
class CWndPeer {
public:
    virtual ~CWndPeer() = default;
};

struct CREATESTRUCT {
    uint32_t style = 0;
    int x = -1, y = -1, cx = -1, cy = -1; // -1: the system's default
    std::string lpszName;
    void* lpCreateParams = nullptr;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct CRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override;

    HWND m_hWnd = nullptr; // owned by the widget tree it is part of
    CWnd* m_pParentWnd = nullptr;
    UINT m_nID = 0;

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Called once the widget exists; -1 stops the creation.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);

    CFrameWnd* GetParentFrame() const;
    UINT GetDlgCtrlID() const { return m_nID; }

    // These act on the widget when there is one; SetWindowText keeps the
    // text in any case.
    void ShowWindow(int nCmdShow);
    void UpdateWindow();
    void SetWindowText(std::string_view text);
    const std::string& GetWindowText() const { return m_strWindowText; }

private:
    std::string m_strWindowText;
};
