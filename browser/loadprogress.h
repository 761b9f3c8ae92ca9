// A view's load progress in its window's message pane: "正在打开 <host>……
// （45%）" while the page loads, the pane's other texts again once the load
// has ended or failed. A prompt or a link's address shown meanwhile comes
// first (see CMessagePane).
#pragma once

#include "browser/pagestate.h"
#include "browser/viewwindow.h"

#include <string>
#include <webkit2/webkit2.h>

namespace browser {

class CLoadProgress {
public:
    CLoadProgress(const CPageState& state, CViewWindow& window)
        : m_state(state), m_window(window) {}
    CLoadProgress(const CLoadProgress&) = delete;
    CLoadProgress& operator=(const CLoadProgress&) = delete;

    // A navigation to uri has been decided on.
    void OnNavigationAction(const char* uri) { m_strAsked = uri ? uri : ""; }
    void OnLoadChanged(WebKitLoadEvent loadEvent);
    // "notify::estimated-load-progress" and "notify::is-loading".
    void OnProgressChanged() { Show(); }

private:
    void Show();

    const CPageState& m_state;
    CViewWindow& m_window;
    // The engine names the address of a load that a page started (a link)
    // only once it is committed; until then it is the one its navigation
    // asked for.
    std::string m_strAsked;   // by the latest navigation decided on
    std::string m_strLoading; // by the load under way, while not committed
};

} // namespace browser
