// A view: the window in a frame's client area that shows a document.
#pragma once

#include "wnd.h"

class CDocument;
struct CCreateContext;
class CDC; // drawing happens in the widget itself; views draw nothing through this

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // Creates the view's widget as pParent's client and attaches it to the
    // context's document.
    virtual BOOL Create(CWnd* pParent, UINT nID, CCreateContext* pContext);
    virtual void OnInitialUpdate() {}
    // Whether the view's widget handles the key of this command itself, in
    // order with the rest of its input: the accelerator then passes the key
    // on instead of running the command.
    virtual bool TakesKeyFor(UINT nID) const {
        (void)nID;
        return false;
    }
    virtual void OnDraw(CDC* pDC) = 0;

    // The view first, then its document.
    bool OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    void Dump(CDumpContext& dc) const override;

protected:
    // Makes m_hWnd; false when the widget cannot be made.
    virtual BOOL CreateWidget();

    // Pane switching needs a split window, which a single view lacks.
    void OnUpdateNextPaneMenu(CCmdUI* pCmdUI);
    bool OnNextPaneCmd(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
