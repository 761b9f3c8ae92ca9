// Leaving a busy page. A page may run a script that never yields (an endless
// loop, an alert in a loop), and its web process then never starts the
// navigation the user asked for. When the user leaves a page, the watch asks
// the page's web process for a sign of life; when neither that answer nor
// the navigation has come within a short wait, the page's web process is
// ended and the navigation asked for again, in a fresh one. A process the
// engine already knows to be unresponsive is ended at once. Nothing runs
// while the user does not navigate.
#pragma once

#include "browser/pagestate.h"
#include "framework/ui/gobjectptr.h"

#include <functional>
#include <webkit2/webkit2.h>

namespace browser {

class CLeaveWatch {
public:
    explicit CLeaveWatch(const CPageState& state) : m_state(state) {}
    CLeaveWatch(const CLeaveWatch&) = delete;
    CLeaveWatch& operator=(const CLeaveWatch&) = delete;
    ~CLeaveWatch();

    // The user leaves the page for the one fnNavigate asks the view for:
    // asks for it, and asks again in a fresh web process if the page's does
    // not answer.
    void Leave(std::function<void()> fnNavigate);
    void Cancel();

    // The page's leave-page question is up: the page waits for the user,
    // and the wait stops until the user has answered (true: leave).
    void OnLeavePageShown();
    void OnLeavePageAnswered(bool bLeave);
    void OnLoadChanged(WebKitLoadEvent loadEvent);
    void OnWebProcessTerminated();

private:
    void StartWait();
    void StopWait();
    void EndProcessAndNavigate();

    static void OnAnswered(GObject* source, GAsyncResult* result, gpointer self);
    static gboolean OnWaitOver(gpointer self);

    const CPageState& m_state;
    std::function<void()> m_fnNavigate;
    guint m_nWaitSource = 0;
    CGObjectPtr<GCancellable> m_pAnswerCancellable;
    // A page has been shown in the view's current web process; a process
    // that is still starting has nothing to answer with yet.
    bool m_bProcessHasPage = false;
};

} // namespace browser
