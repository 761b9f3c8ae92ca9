// A frame window: the top-level window with its menu, accelerators and
// control bars around the active view. It routes commands view, document,
// frame, application.
#pragma once

#include "afxres.h"
#include "messagepane.h"
#include "wnd.h"

#include <memory>
#include <string>
#include <vector>

class CControlBar;
class CDocument;
class CView;
struct CCreateContext;
struct CFrameWndPeer;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window from the resources under nIDResource (menu,
    // accelerators, icon and the document string's window title), then
    // runs OnCreate. False when any step fails.
    virtual BOOL LoadFrame(UINT nIDResource,
                           uint32_t dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Creates the client: the context's view.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CView* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pView) { m_pViewActive = pView; }
    CDocument* GetActiveDocument() const;

    virtual void InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible);
    // Shows the window with nCmdShow (-1: the application's start-up show
    // command) and brings it to the front.
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(bool bAddToTitle);
    const std::string& GetTitle() const { return m_strTitle; }

    // The view, its document, this frame, then the application.
    bool OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
    // Carries a command out, unless its state handler disables it.
    bool ExecuteCommand(UINT nID);
    // Whether the command is enabled now; bAboutToRun when it is asked
    // because the command is about to run.
    bool IsCommandEnabled(UINT nID, bool bAboutToRun = false);

    // The prompt for a command: its string up to the first newline.
    virtual std::string GetMessageString(UINT nID) const;
    // The message of the moment in the status bar's message pane (a
    // prompt, a link's address); AFX_IDS_IDLEMESSAGE ends it, a command
    // without a prompt empties the pane.
    void SetMessageText(std::string_view text);
    void SetMessageText(UINT nID);
    // What another source of the program's shows in the message pane while
    // no message is shown; see CMessagePane.
    void SetPaneText(CMessagePane::Source source, std::string_view text,
                     bool bUntilReplaced = false);
    void ClearPaneText(CMessagePane::Source source);
    std::string GetIdleMessage() const;
    CControlBar* GetMessageBar() const;

    void AddControlBar(CControlBar* pBar);
    // Brings every control bar's items up to date.
    void OnIdleUpdateCmdUI();

    void DestroyWindow();
    // The close box: the window goes away and, for the main window, so
    // does the program.
    virtual void OnClose();

    void Dump(CDumpContext& dc) const override;

protected:
    // The lock-key panes show their text while their lock is on.
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

    // Makes the top-level window and its accelerators through the window
    // system (none without one); false on failure. The menu bar follows in
    // InitialUpdateFrame.
    virtual BOOL CreateFrameWidget(const CREATESTRUCT& cs, UINT nIDResource);
    virtual void OnNcDestroy();

    std::string m_strTitle;
    uint32_t m_dwStyle = 0;
    UINT m_nIDHelp = 0;

private:
    friend struct CFrameWndPeer;
    // Puts the view's widget into the client area.
    void AttachClientWidget(CView* pView);
    // Adds the menu bar once the view has asked for its first page.
    void CompleteWindow();
    // Shows what the message pane's sources make of it now.
    void UpdateMessagePane();
    CMessagePane m_messagePane;
    CView* m_pViewActive = nullptr;
    std::unique_ptr<CView> m_pView; // the client view, owned by the frame
    std::vector<CControlBar*> m_listControlBars;
    // The widgets of the window (menu bar, docks), kept by the user-interface
    // layer's CFrameWndPeer; none without a window system.
    std::unique_ptr<CWndPeer> m_pPeer;
    bool m_bDestroying = false;
};
