// Where the addresses that pages ask for go. A new window opens as a
// pop-up window of our own that shares the session (http, https,
// about:blank); a mail address goes to the desktop's mail program; anything
// else is refused, and the status bar of the window the page is in says so.
// No other program is ever started. A window or the mail program comes only
// of a click or key press of the user's on the page's view, and each click
// or key press gives at most one window and one start of the mail program
// (usergesture.h); what is refused beyond that is said in the status bar.
#pragma once

#include "browser/pagestate.h"
#include "browser/statusreport.h"

#include <webkit2/webkit2.h>

namespace browser {

// Says in the status bar that the address is not opened: a link's, or one
// the user gave (typed or dropped) of a scheme that is refused.
void RefuseAddress(const char* uri, const CStatusReport& report);

// A page asks for a new window: the pop-up's view, or null when no
// window opens. The opener's gestures pay for it.
GtkWidget* HandleWindowRequest(CPageState& opener, WebKitNavigationAction* pAction);

// A view's policy decision: decides navigations to schemes the
// engine does not load; false leaves the decision to the engine.
bool HandleNavigationPolicy(CPageState& state, WebKitPolicyDecision* pDecision,
                            WebKitPolicyDecisionType type);

} // namespace browser
