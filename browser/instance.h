// One Trelvane per user session: the first start registers the program on
// the session bus under the desktop entry's id (GApplication), and a later
// start hands its work to it and ends, so every window shares the one
// session with its lasting log-ins. A later start without an argument
// brings the running main window to the front; one with a web address
// opens it in a new window of the running program. A start with a
// document keeps to itself. Without a session bus every start runs on its
// own.
#pragma once

namespace browser {

// Before the window system starts. True when a running instance took the
// start over: this process has nothing more to do. Otherwise this process
// is the running instance from now on (when there is a session bus), and
// serves other starts from its main loop for as long as it lives.
bool HandStartToRunningInstance(int argc, const char* const* argv);

// The program is ending: later starts no longer find it, and run on their
// own (or become the running instance) instead of handing their work to a
// program that is going.
void StopServingStarts();

} // namespace browser
