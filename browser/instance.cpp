// One Trelvane per user session: the first start registers the program on
// the session bus under the desktop entry's id (GApplication), and a later
// start hands its work to it and ends, so every window shares the one
// session with its lasting log-ins. A later start without an argument
// brings the running main window to the front; one with a web address
// opens it in a new window of the running program. A start with a
// document keeps to itself. Without a session bus every start runs on its
// own.
#include "browser/browsercontrol.h"

#include "browser/forwardednotice.h"
#include "browser/popupwindow.h"
#include "browser/rules/forwardedopen.h"
#include "browser/rules/startaddress.h"
#include "browser/sessionstore.h"
#include "framework/core/cmdline.h"
#include "framework/core/framewnd.h"
#include "framework/core/gptr.h"
#include "framework/core/trace.h"
#include "framework/core/winapp.h"
#include "framework/ui/gobjectptr.h"

#include <gio/gio.h>
#include <string>
#include <vector>

namespace browser {

namespace {

// The desktop entry's id (packaging/com.trelvane.Trelvane.desktop): the
// desktop and the session bus know the program by it.
constexpr char kApplicationId[] = "com.trelvane.Trelvane";

// What a start asks of the session.
enum class CStartRequest { activate, openAddress, document };

CStartRequest RequestOf(int argc, const char* const* argv) {
    CCommandLineInfo info;
    info.ParseCommandLine(argc, argv);
    if (info.m_nShellCommand == CCommandLineInfo::fileNew)
        return CStartRequest::activate;
    return IsWebAddressArgument(argv[1]) ? CStartRequest::openAddress : CStartRequest::document;
}

// Whether the session bus can be reached without starting one: GLib would
// otherwise launch a bus of its own for the X display (dbus-launch), which
// would outlive the program and serve no one else.
bool HasSessionBus() {
    if (const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    const char* runtimeDir = g_getenv("XDG_RUNTIME_DIR");
    if (!runtimeDir || !*runtimeDir)
        return false;
    const CGCharPtr socket(g_build_filename(runtimeDir, "bus", nullptr));
    return g_file_test(socket.get(), G_FILE_TEST_EXISTS);
}

// The running instance's registration, for as long as it serves others.
CGObjectPtr<GApplication>& RunningInstance() {
    static CGObjectPtr<GApplication> s_instance;
    return s_instance;
}

// Another start without an argument: the main window comes to the front.
void OnActivate(GApplication*, gpointer) {
    if (CFrameWnd* pFrame = AfxGetMainWnd())
        pFrame->ActivateFrame(SW_SHOW);
}

// Another start with a web address, or any program of the user's on the
// bus: at most one window for a call, for its first address that is a web
// address as the command line takes one, and no more than the limit's
// within a minute; the call's other addresses, and any beyond the limit,
// wait in the main window's notice. Nothing else is opened or started.
void OnOpen(GApplication*, GFile** files, gint nFiles, const gchar*, gpointer) {
    if (!AfxGetMainWnd())
        return;
    static CForwardedWindowLimit s_limit;
    bool bOpened = false;
    std::vector<std::string> waiting;
    for (gint i = 0; i < nFiles; ++i) {
        const CGCharPtr uri(g_file_get_uri(files[i]));
        if (!uri || !IsWebAddressArgument(uri.get())) {
            TRACE0("a forwarded address was refused");
            continue;
        }
        if (!bOpened && s_limit.Allow(g_get_monotonic_time())) {
            TRACE("opening a forwarded address: %s", uri.get());
            CPopupWindow::OpenAddress(uri.get());
        } else {
            TRACE("a forwarded address waits for the user: %s", uri.get());
            waiting.emplace_back(uri.get());
        }
        bOpened = true;
    }
    HoldForwardedAddresses(std::move(waiting));
}

} // namespace

// Before the window system starts. True when a running instance took the
// start over: this process has nothing more to do. Otherwise this process
// is the running instance from now on (when there is a session bus), and
// serves other starts from its main loop for as long as it lives.
bool JoinRunningSession(int argc, const char* const* argv) {
    if (!HasSessionBus())
        return false;
    const CStartRequest request = RequestOf(argc, argv);
    auto app = AfxAdopt(g_application_new(kApplicationId, G_APPLICATION_HANDLES_OPEN));
    CGErrorPtr error;
    if (!g_application_register(app.get(), nullptr, CGErrorOut(error))) {
        TRACE("not registered on the session bus: %s", error ? error->message : "");
        return false;
    }
    if (!g_application_get_is_remote(app.get())) {
        // The running instance from now on: its main loop serves the bus.
        g_signal_connect(app.get(), "activate", G_CALLBACK(OnActivate), nullptr);
        g_signal_connect(app.get(), "open", G_CALLBACK(OnOpen), nullptr);
        RunningInstance() = std::move(app);
        return false;
    }
    switch (request) {
    case CStartRequest::document:
        // A document is this start's own: it runs by itself, as ever.
        return false;
    case CStartRequest::openAddress: {
        auto file = AfxAdopt(g_file_new_for_uri(argv[1]));
        GFile* files[] = {file.get()};
        g_application_open(app.get(), files, 1, "");
        break;
    }
    case CStartRequest::activate:
        g_application_activate(app.get());
        break;
    }
    // The calls are sent without waiting for an answer; they must have left
    // before the process ends.
    if (GDBusConnection* connection = g_application_get_dbus_connection(app.get()))
        g_dbus_connection_flush_sync(connection, nullptr, nullptr);
    return true;
}

// Later starts no longer find this one, and run on their own (or become the
// running instance) instead of handing their work to a program that is
// going.
void LeaveSession() {
    // The last reference: the name is given back on the bus.
    RunningInstance().reset();
    // A clean end: the next start has no pages to offer back.
    EndSession();
}

} // namespace browser
