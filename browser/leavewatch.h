// Leaving a page that was showing a dialog. Such a page may go straight on
// to a script that never yields (alert in a loop), and its web process then
// never starts the navigation the user asked for. The watch gives it a short
// wait; when the navigation has not started by then, the page's web process
// is ended and the navigation asked for again, in a fresh one.
#pragma once

#include "browser/pagestate.h"

#include <functional>
#include <webkit2/webkit2.h>

namespace browser {

class CLeaveWatch {
public:
    explicit CLeaveWatch(const CPageState& state) : m_state(state) {}
    CLeaveWatch(const CLeaveWatch&) = delete;
    CLeaveWatch& operator=(const CLeaveWatch&) = delete;
    ~CLeaveWatch();

    // fnNavigate has just asked for the navigation; it asks again if need be.
    void Watch(std::function<void()> fnNavigate);
    void Cancel();
    void OnLoadChanged(WebKitLoadEvent loadEvent);

private:
    static gboolean OnWaitOver(gpointer self);

    const CPageState& m_state;
    std::function<void()> m_fnNavigate;
    guint m_nWaitSource = 0;
};

} // namespace browser
