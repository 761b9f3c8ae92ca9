// Where the addresses that pages ask for go. A new window opens as a
// pop-up window of our own that shares the session (http, https,
// about:blank); a mail address goes to the desktop's mail program; anything
// else is refused, and the status bar of the window the page is in says so.
// No other program is ever started. A window or the mail program comes only
// of a click or key press of the user's on the page's view, within a few
// seconds of it (also after the page waited for its server), and each
// click or key press gives at most one window and one start of the mail
// program (usergesture.h); what is refused beyond that is said in the
// status bar. A blob: document of the page's own origin, and a data: PDF
// or picture, open in a window of their own that shows only that document.
// A link the user opens in a new window himself (middle button, Ctrl or
// Shift held, the context menu) opens without an opener.
#pragma once

#include "browser/pagestate.h"
#include "browser/statusreport.h"

#include <webkit2/webkit2.h>

namespace browser {

// Says in the status bar that the address is not opened: a link's, or one
// the user gave (typed or dropped) of a scheme that is refused.
void RefuseAddress(const char* uri, const CStatusReport& report);

// Whether a window would open for the address, asked by the page of from.
bool IsWindowAddress(const CPageState& from, const char* uri);

// The user asked for the address in a window of its own (the context
// menu): a pop-up of the session's without an opener, for an address the
// window rules allow; anything else is refused in the status bar. from is
// the view whose page holds the address.
void OpenWindowForUser(const CPageState& from, const char* uri);

// A page asks for a new window: the pop-up's view, or null when no
// window opens. The opener's gestures pay for it.
GtkWidget* HandleWindowRequest(CPageState& opener, WebKitNavigationAction* pAction);

// A view's policy decision: decides navigations to schemes the engine does
// not load, links the user opens in a new window, and a whole window taken
// to a blob: or data: document; false leaves the decision to the engine.
bool HandleNavigationPolicy(CPageState& state, WebKitPolicyDecision* pDecision,
                            WebKitPolicyDecisionType type);

} // namespace browser
