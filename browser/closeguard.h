// The close box of a page's window asks the page first: a page with a
// beforeunload handler gets its leave-page question, and the window closes
// when the page agrees (the view's "close" signal). The close box always
// wins over the page: a page that does not answer within a short wait (a
// script busy in a loop, a hung web process) is closed anyway, and a second
// press of the close box closes at once.
#pragma once

#include "browser/pagestate.h"

#include <functional>
#include <webkit2/webkit2.h>

namespace browser {

class CCloseGuard {
public:
    explicit CCloseGuard(const CPageState& state) : m_state(state) {}
    CCloseGuard(const CCloseGuard&) = delete;
    CCloseGuard& operator=(const CCloseGuard&) = delete;
    ~CCloseGuard();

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

    // The view's "close": the page agreed to close. A page's own
    // window.close() closes nothing here: whether a page may close its
    // window is the window's to decide.
    void OnClose();

private:
    void StartWait();
    void StopWait();
    void CloseNow();

    static gboolean OnWaitOver(gpointer self);

    const CPageState& m_state;
    std::function<void()> m_fnClose; // set while the window is closing
    guint m_nWaitSource = 0;
};

} // namespace browser
