// The user's own gestures on each web view of the program: a button press
// or a key press that GTK delivered to the view. What a page may do because
// of one (open a window, start the mail program, save a file) is spent from
// that gesture, so one click or key press gives at most one of each, and a
// page cannot make a gesture up by itself.
#pragma once

#include "browser/rules/gesturebudget.h"

#include <webkit2/webkit2.h>

namespace browser {

// Starts counting the user's gestures on the view; once for each view.
void WatchUserGestures(WebKitWebView* pWebView);

// Whether the user pressed a button or key on the view recently enough for
// its page to act on it.
bool HasUserGesture(WebKitWebView* pWebView);

// Takes USE from the view's current gesture: true once per use and gesture.
bool SpendUserGesture(WebKitWebView* pWebView, CGestureUse use);

} // namespace browser
