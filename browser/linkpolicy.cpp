#include "browser/linkpolicy.h"

#include "browser/enginestart.h"
#include "browser/popupwindow.h"
#include "browser/rules/address.h"
#include "framework/core/gptr.h"
#include "framework/core/utf8cut.h"
#include "framework/ui/gobjectptr.h"

#include <cstring>

namespace browser {

namespace {

// Longer mail addresses are refused: no mail program takes them whole, and
// a page has no need of them.
constexpr size_t kMaxMailAddressBytes = size_t{8} * 1024;

constexpr char kPopupBlocked[] = "已阻止弹出窗口";

// An address as the status bar shows it: a data address can be very long.
std::string Shortened(const char* uri) {
    constexpr size_t kMaxBytes = 200;
    return AfxUtf8Shortened(uri, kMaxBytes);
}

// A gesture the engine also counts as the user's: a click or key press of
// the user on this view, still unspent on USE.
bool SpendGesture(CPageState& state, WebKitNavigationAction* pAction, CGestureUse use) {
    return webkit_navigation_action_is_user_gesture(pAction) && state.Gestures().Spend(use);
}

// Only on the user's click, once per click: a page cannot start the mail
// program by itself, nor many times over.
void SendToMailHandler(CPageState& state, WebKitNavigationAction* pAction, const char* uri) {
    const CStatusReport& report = state.GetReport();
    if (strlen(uri) > kMaxMailAddressBytes) {
        g_debug("refused a mail address of %zu bytes", strlen(uri));
        report("邮件地址过长，已阻止打开");
        return;
    }
    if (!SpendGesture(state, pAction, CGestureUse::externalProgram)) {
        RefuseAddress(uri, report);
        return;
    }
    CGObjectPtr<GAppLaunchContext> context(g_app_launch_context_new());
    RestoreUserEnvironment(context.get());
    CGErrorPtr error;
    if (!g_app_info_launch_default_for_uri(uri, context.get(), CGErrorOut(error))) {
        g_debug("no mail program for %s: %s", uri, error ? error->message : "");
        report("没有可以打开此邮件地址的程序：" + Shortened(uri));
    }
}

const char* RequestUri(WebKitNavigationAction* pAction) {
    WebKitURIRequest* request = webkit_navigation_action_get_request(pAction);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    return uri ? uri : "";
}

} // namespace

void RefuseAddress(const char* uri, const CStatusReport& report) {
    g_debug("refused to open %s", uri);
    report("已阻止打开此链接：" + Shortened(uri));
}

GtkWidget* HandleWindowRequest(CPageState& opener, WebKitNavigationAction* pAction) {
    const CStatusReport& report = opener.GetReport();
    WebKitWebView* pOpener = opener.GetWebView();
    const char* uri = RequestUri(pAction);
    switch (ClassifyWindowRequest(uri)) {
    case CWindowRequestTarget::popup:
        if (!pOpener || !SpendGesture(opener, pAction, CGestureUse::window)) {
            g_debug("blocked a pop-up window for %s", uri);
            report(kPopupBlocked);
            return nullptr;
        }
        return GTK_WIDGET(
            CPopupWindow::Open(pOpener, webkit_navigation_action_get_navigation_type(pAction) ==
                                            WEBKIT_NAVIGATION_TYPE_OTHER));
    case CWindowRequestTarget::mailHandler:
        SendToMailHandler(opener, pAction, uri);
        return nullptr;
    case CWindowRequestTarget::refused:
        RefuseAddress(uri, report);
        return nullptr;
    }
    return nullptr;
}

bool HandleNavigationPolicy(CPageState& state, WebKitPolicyDecision* pDecision,
                            WebKitPolicyDecisionType type) {
    const CStatusReport& report = state.GetReport();
    // A request for a new window is decided when the window would be made.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return false;
    WebKitNavigationAction* pAction = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(pDecision));
    const char* uri = RequestUri(pAction);
    switch (ClassifyNavigation(uri)) {
    case CNavigationTarget::engine:
        return false;
    case CNavigationTarget::mailHandler:
        webkit_policy_decision_ignore(pDecision);
        SendToMailHandler(state, pAction, uri);
        return true;
    case CNavigationTarget::refused:
        webkit_policy_decision_ignore(pDecision);
        RefuseAddress(uri, report);
        return true;
    }
    return false;
}

} // namespace browser
