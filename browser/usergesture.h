// The user's own gestures on a web view: a button press or a key press that
// GTK delivered to the view. What a page may do because of one (open a
// window, start the mail program, lock the pointer) is spent from that
// gesture, so one click or key press gives at most one of each, and a page
// cannot make a gesture up by itself.
#pragma once

#include "browser/rules/gesturebudget.h"

#include <gtk/gtk.h>

namespace browser {

class CUserGestures {
public:
    // Told every button press and key press and release on the view before
    // the page sees it.
    void OnButtonPress(const GdkEventButton* event);
    void OnKey(const GdkEventKey* event);

    // Whether the user pressed a button or key on the view recently enough
    // for its page to act on it.
    bool Has() const;
    // Takes USE from the current gesture: true once per use and gesture.
    bool Spend(CGestureUse use);

private:
    CGestureBudget m_budget;
    guint16 m_nHeldKey = 0; // the key down now: its auto-repeat is no new gesture
};

} // namespace browser
