// The close box of a page's window asks the page first: a page with a
// beforeunload handler gets its leave-page question, and the window closes
// when the page agrees (the view's "close" signal). The close box always
// wins over the page: a page that does not answer within a short wait (a
// script busy in a loop, a hung web process) is closed anyway, and a second
// press of the close box closes at once.
#pragma once

#include "framework/ui/weakwebview.h"

#include <functional>
#include <webkit2/webkit2.h>

namespace browser {

class CCloseGuard {
public:
    CCloseGuard() = default;
    CCloseGuard(const CCloseGuard&) = delete;
    CCloseGuard& operator=(const CCloseGuard&) = delete;
    ~CCloseGuard();

    void Attach(WebKitWebView* pWebView);

    // The user closes the page's window; fnClose closes it. It may run
    // before this returns, and may take this guard with the view.
    void RequestClose(std::function<void()> fnClose);
    // Whether the window is closing, waiting for the page.
    bool IsClosing() const { return static_cast<bool>(m_fnClose); }

    // The page's leave-page question is on display: the user decides, not
    // the wait.
    void OnLeavePageShown();
    // The user answered it: leaving closes the window once the page is done
    // (or after the wait), staying keeps it.
    void OnLeavePageAnswered(bool bLeave);

    // The view is going: nothing more is closed.
    void Cancel();

private:
    void StartWait();
    void StopWait();
    void CloseNow();

    static void OnClose(WebKitWebView*, gpointer self);
    static gboolean OnWaitOver(gpointer self);

    CWeakWebView m_webView;
    std::function<void()> m_fnClose; // set while the window is closing
    guint m_nWaitSource = 0;
};

} // namespace browser
