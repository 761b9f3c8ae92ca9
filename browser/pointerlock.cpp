#include "browser/pointerlock.h"

#include "browser/usergesture.h"

#include <gdk/gdkkeysyms.h>

namespace browser {

namespace {

constexpr char kLockedText[] = "网页已锁定鼠标指针，按 Esc 键退出";
constexpr char kRefusedText[] = "已阻止网页锁定鼠标指针";

// One for each view, gone with the view's handlers.
struct CPointerLockNotice {
    CStatusReport report;
    bool bShown = false; // the notice of a lock is in the status bar

    void Show(const char* text) {
        if (report)
            report(text);
    }
    void Clear() {
        if (bShown)
            Show("");
        bShown = false;
    }
};

gboolean OnPermissionRequest(WebKitWebView* webView, WebKitPermissionRequest* request,
                             gpointer data) {
    if (!WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request))
        return FALSE;
    auto* pNotice = static_cast<CPointerLockNotice*>(data);
    if (!HasUserGesture(webView)) {
        webkit_permission_request_deny(request);
        pNotice->Show(kRefusedText);
        return TRUE;
    }
    webkit_permission_request_allow(request);
    pNotice->Show(kLockedText);
    pNotice->bShown = true;
    return TRUE;
}

// Escape gives the pointer back: the engine ends the lock after this.
gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    if (event->keyval == GDK_KEY_Escape)
        static_cast<CPointerLockNotice*>(data)->Clear();
    return FALSE;
}

// A new page holds no lock of the old one's.
void OnLoadChanged(WebKitWebView*, WebKitLoadEvent loadEvent, gpointer data) {
    if (loadEvent == WEBKIT_LOAD_COMMITTED)
        static_cast<CPointerLockNotice*>(data)->Clear();
}

} // namespace

void EnablePointerLockNotice(WebKitWebView* pWebView, CStatusReport report) {
    auto* pNotice = new CPointerLockNotice{std::move(report)};
    g_signal_connect_data(
        pWebView, "permission-request", G_CALLBACK(OnPermissionRequest), pNotice,
        [](gpointer notice, GClosure*) { delete static_cast<CPointerLockNotice*>(notice); },
        GConnectFlags(0));
    g_signal_connect(pWebView, "key-press-event", G_CALLBACK(OnKeyPress), pNotice);
    g_signal_connect(pWebView, "load-changed", G_CALLBACK(OnLoadChanged), pNotice);
}

} // namespace browser
