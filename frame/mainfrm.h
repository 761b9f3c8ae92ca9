// The main frame: menu bar, a rebar carrying the toolbar and the dialog
// bar, the browser view and the status bar.
#pragma once

#include "framework/core/framewnd.h"
#include "framework/ui/controlbars.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnNavSetHome();
    void OnFeedback();

    DECLARE_MESSAGE_MAP()

private:
    // The toolbar and dialog bar in a rebar, and the status bar.
    bool CreateBars();

    bool m_bBarsCreated = false;
    CStatusBar m_statusBar;
    CToolBar m_toolBar;
    CReBar m_reBar;
    CDialogBar m_dialogBar;
};
