// The browser control: what the program's HTML views do for pages beyond
// showing them, plugged into the framework's HTML view, and its part in the
// program's start and end. Needs no toolkit header of its own.
#pragma once

namespace browser {

// Before anything else costly, while the program has one thread: a start
// when Trelvane already runs for this user hands its work to that instance
// (a web address opens in a new window of its session; no argument brings
// its main window to the front) and returns true: the program then ends at
// once. Otherwise returns false, and this process serves later starts
// for as long as it runs. A start with a document, and every start without
// a session bus, runs on its own.
bool JoinRunningSession(int argc, const char* const* argv);

// Sets the web engine up for this desktop, and GTK's and the engine's
// texts in Chinese. To be called before the window system starts, while the
// program has one thread.
void PrepareEngine();

// Makes every HTML view made from now on a browser view: the session's web
// context, load faults and completion, the link policy, load progress and
// the page features (zoom, find, downloads, dialogs, printing).
void InstallBrowserControl();

// The program is ending cleanly: later starts no longer hand their work to
// it, and the open pages' record goes, so the next start offers nothing.
void LeaveSession();

// The program is ending: every running download stops and its temporary
// file goes, without asking, so none leaves a partial file.
void CancelDownloads();

} // namespace browser
