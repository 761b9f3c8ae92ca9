// Whether a page may go full screen. A page that goes full screen on a
// click (a product video, an image gallery) may do so as often as the user
// clicks for it. Once the user has left full screen (Escape), the page may
// go back only on a new gesture of the user's: a click, its button pressed
// and released after the user left, or a key other than Escape pressed
// after it. A page that asks without one, as a page does that goes back
// into full screen the moment a button goes down on it, is refused, and
// stays refused until the next page is loaded.
#pragma once

namespace browser {

class CFullscreenAllowance {
public:
    // The user's own input on the page, before the page is told of it.
    void OnButtonPress();
    void OnButtonRelease();
    void OnKeyPress(bool bEscape);

    // The user left full screen.
    void OnUserLeft();

    // A new page was loaded: it starts afresh.
    void OnNewPage();

    // The page asks to go full screen: whether it may.
    bool Allow();

private:
    bool m_bUserLeft = false;     // since the page last went full screen
    bool m_bButtonDown = false;   // a mouse button is held down now
    bool m_bPressedSince = false; // a button went down after the user left
    bool m_bGestureSince = false; // and came up again, or a key went down
    bool m_bRefused = false;      // until the next page
};

} // namespace browser
