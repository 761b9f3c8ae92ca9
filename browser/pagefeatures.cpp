#include "browser/pagefeatures.h"

#include "browser/addressbar.h"
#include "browser/authdialog.h"
#include "browser/closeguard.h"
#include "browser/downloads.h"
#include "browser/findbar.h"
#include "browser/leavewatch.h"
#include "browser/linkdrop.h"
#include "browser/pointerlock.h"
#include "browser/printlimit.h"
#include "browser/scriptdialogs.h"
#include "browser/usergesture.h"
#include "browser/zoom.h"
#include "framework/ui/gobjectptr.h"

namespace browser {

namespace {

// The units that answer the page on the user's behalf; they live as long
// as the view.
struct CPageGuards {
    CScriptDialogs dialogs;
    CPagePrinting printing;
    CCloseGuard closeGuard;
    CLeaveWatch leaveWatch;
};

constexpr char kGuardsKey[] = "trelvane-page-guards";

CPageGuards* GuardsOf(WebKitWebView* pWebView) {
    return static_cast<CPageGuards*>(g_object_get_data(G_OBJECT(pWebView), kGuardsKey));
}

// The view is being taken down, still whole: what is on display for its
// page goes now.
void OnViewDestroy(GtkWidget*, gpointer guards) {
    auto* pGuards = static_cast<CPageGuards*>(guards);
    pGuards->closeGuard.Cancel();
    pGuards->leaveWatch.Cancel();
    pGuards->dialogs.Dismiss();
    pGuards->printing.CloseDialog();
}

void GuardPage(WebKitWebView* pWebView, CStatusReport report) {
    auto* pGuards = new CPageGuards;
    g_object_set_data_full(G_OBJECT(pWebView), kGuardsKey, pGuards,
                           [](gpointer p) { delete static_cast<CPageGuards*>(p); });
    pGuards->closeGuard.Attach(pWebView);
    pGuards->leaveWatch.Attach(pWebView);
    CCloseGuard* pCloseGuard = &pGuards->closeGuard;
    pGuards->dialogs.Attach(
        pWebView, {[pCloseGuard] { pCloseGuard->OnLeavePageShown(); },
                   [pCloseGuard](bool bLeave) { pCloseGuard->OnLeavePageAnswered(bLeave); }});
    pGuards->printing.Attach(pWebView, std::move(report));
    g_signal_connect(pWebView, "destroy", G_CALLBACK(OnViewDestroy), pGuards);
}

} // namespace

void EnablePageFeatures(WebKitWebView* pWebView, CStatusReport report) {
    // Pages' requests for windows reach the view's "create" whether or not
    // the user clicked, so that the link policy decides them by the user's
    // own gestures and says when one is refused; the engine would drop
    // those without a click unseen.
    webkit_settings_set_javascript_can_open_windows_automatically(
        webkit_web_view_get_settings(pWebView), TRUE);
    WatchUserGestures(pWebView);
    EnablePointerLockNotice(pWebView, report);
    ApplyZoomLevel(pWebView);
    EnableZoomKeys(pWebView);
    EnableFindBar(pWebView);
    EnableAddressBar(pWebView, report);
    EnableLinkDrops(pWebView, report);
    DownloadUnshowableResponses(pWebView);
    GuardPage(pWebView, std::move(report));
    EnableAuthDialogs(pWebView);
}

void PrintPage(WebKitWebView* pWebView) {
    if (CPageGuards* pGuards = GuardsOf(pWebView))
        pGuards->printing.Print();
}

void LeavePage(WebKitWebView* pWebView, const std::function<void()>& fnNavigate) {
    CPageGuards* pGuards = GuardsOf(pWebView);
    const bool bDismissed = pGuards && pGuards->dialogs.Dismiss();
    fnNavigate();
    if (bDismissed)
        pGuards->leaveWatch.Watch(fnNavigate);
}

void ClosePageWindow(WebKitWebView* pWebView, std::function<void()> fnClose) {
    CPageGuards* pGuards = GuardsOf(pWebView);
    if (!pGuards) {
        fnClose();
        return;
    }
    // The close box wins over the page's dialogs; a second press while the
    // page is asked closes at once.
    if (!pGuards->closeGuard.IsClosing())
        pGuards->dialogs.Dismiss();
    pGuards->closeGuard.RequestClose(std::move(fnClose));
}

} // namespace browser
