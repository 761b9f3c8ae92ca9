// A page in full screen says so, and the user can always leave. Each time
// the page goes full screen, a notice at the top names its site and says
// how to leave (fullscreennotice.h); Escape leaves, wherever the focus is
// in the window and whatever the page does with its keys. Once the user
// has left, the page goes back only on a new click or key press of the
// user's, and a page that tries without one is refused until its next
// load (rules/fullscreenallowance.h); the status bar says so. Everything
// else of the window stays as it is: a pop-up's line saying where its page
// comes from stays in view.
#pragma once

#include "browser/fullscreennotice.h"
#include "browser/pagestate.h"
#include "browser/rules/fullscreenallowance.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace browser {

class CFullscreen {
public:
    explicit CFullscreen(const CPageState& state) : m_state(state) {}
    CFullscreen(const CFullscreen&) = delete;
    CFullscreen& operator=(const CFullscreen&) = delete;

    // The view's "enter-fullscreen": true refuses it.
    bool OnEnterFullscreen();
    void OnLeaveFullscreen();
    void OnLoadChanged(WebKitLoadEvent loadEvent);
    // The user's input on the page, before the page sees it.
    void OnPageButton(const GdkEventButton* event);
    void OnPageKey(const GdkEventKey* event);
    // A key pressed anywhere in the view's window; it goes on from here.
    void OnWindowKey(const GdkEventKey* event);

private:
    void Leave();

    const CPageState& m_state;
    CFullscreenAllowance m_allowance;
    CFullscreenNotice m_notice;
    bool m_bFullscreen = false;
};

} // namespace browser
