// A view that shows web pages. It loads addresses, keeps the page's
// history, reports when a document has finished loading, prints, runs the
// page's editing commands and shows the browser's status text in the
// frame's message pane.
#pragma once

#include "../core/view.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct CHtmlViewPeer;

class CHtmlView : public CView {
    DECLARE_DYNAMIC(CHtmlView)
public:
    CHtmlView();
    ~CHtmlView() override;

    // Starts loading the address as given and returns at once.
    void Navigate2(std::string_view url, uint32_t dwFlags = 0);
    bool GoBack();
    bool GoForward();
    // The address of the page on display ("" before the first).
    std::string GetLocationURL() const;
    // The name of the page on display: its title, or its address when it
    // has none.
    std::string GetLocationName() const;

    // A document has finished loading, its name is known.
    virtual void OnDocumentComplete(std::string_view url);
    // The browser's status text (a link's target under the pointer, or
    // empty); shown in the frame's message pane.
    virtual void OnStatusTextChange(std::string_view text);

    // Undo, cut, copy and paste in the page.
    void ExecEditCommand(UINT nID);
    // The page handles its own cut, copy and paste keys while it has the
    // focus, so such a key runs after the keys typed before it.
    bool TakesKeyFor(UINT nID) const override;

    void OnFilePrint();

    // The close box of the view's frame: the page is asked first (its
    // beforeunload), and fnClose closes the frame once it agrees, when it
    // does not answer within a short wait, or at a second press.
    void CloseFrameThroughPage(std::function<void()> fnClose);
    void OnDraw(CDC* pDC) override;

protected:
    BOOL CreateWidget() override;

    // Handlers for the editing commands: each runs in the page, and is
    // enabled while the page says it can run.
    void OnEditCommand(UINT nID);
    void OnUpdateEditCommand(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // Leaves the page on display for the one fnNavigate asks for.
    void LeavePage(const std::function<void()>& fnNavigate);

    std::unique_ptr<CHtmlViewPeer> m_pPeer;
};
