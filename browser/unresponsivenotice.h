// "此网页无响应" in the status bar of the view's window while the engine finds
// the page's web process not answering (a script that never yields), gone
// once it answers again or is ended. Nothing runs while the page answers.
#pragma once

#include "browser/pagestate.h"
#include "browser/viewwindow.h"

namespace browser {

inline constexpr char kUnresponsiveText[] = "此网页无响应";

class CUnresponsiveNotice {
public:
    CUnresponsiveNotice(const CPageState& state, CViewWindow& window)
        : m_state(state), m_window(window) {}
    CUnresponsiveNotice(const CUnresponsiveNotice&) = delete;
    CUnresponsiveNotice& operator=(const CUnresponsiveNotice&) = delete;

    // "notify::is-web-process-responsive".
    void OnResponsiveChanged();
    // The next page comes in a new web process, which answers.
    void OnWebProcessTerminated() { Show(false); }

private:
    void Show(bool bUnresponsive);

    const CPageState& m_state;
    CViewWindow& m_window;
    bool m_bShown = false;
};

} // namespace browser
