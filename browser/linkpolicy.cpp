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

// A click or key press of the user on this view, recent and still unspent
// on USE. The engine's own flag is not asked: it forgets the click once the
// page has waited for its server, as a shop does that creates the order
// before it opens the payment window.
bool SpendGesture(CPageState& state, CGestureUse use) {
    return state.Gestures().Spend(use);
}

// A link the user clicked to have it in a window of its own: with the
// middle button, or with Ctrl or Shift held. The engine's flag tells the
// user's click from one a script made up with the same button and keys.
bool IsNewWindowClick(WebKitNavigationAction* pAction) {
    if (webkit_navigation_action_get_navigation_type(pAction) !=
            WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
        !webkit_navigation_action_is_user_gesture(pAction))
        return false;
    constexpr guint kMiddleButton = 2;
    return webkit_navigation_action_get_mouse_button(pAction) == kMiddleButton ||
           (webkit_navigation_action_get_modifiers(pAction) & (GDK_CONTROL_MASK | GDK_SHIFT_MASK));
}

// Only on the user's click, once per click: a page cannot start the mail
// program by itself, nor many times over.
void SendToMailHandler(CPageState& state, const char* uri) {
    const CStatusReport& report = state.GetReport();
    if (strlen(uri) > kMaxMailAddressBytes) {
        g_debug("refused a mail address of %zu bytes", strlen(uri));
        report("邮件地址过长，已阻止打开");
        return;
    }
    if (!SpendGesture(state, CGestureUse::externalProgram)) {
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

// The user's click asked for the link in a new window: it opens without an
// opener, and the click opens no other window of the page's. A mail
// address goes to the mail program as on any click.
void OpenClickedLink(CPageState& state, const char* uri) {
    const CWindowRequestTarget target = ClassifyWindowRequest(uri, state.GetCommittedUri());
    if (target == CWindowRequestTarget::mailHandler) {
        SendToMailHandler(state, uri);
        return;
    }
    if (target == CWindowRequestTarget::refused) {
        RefuseAddress(uri, state.GetReport());
        return;
    }
    if (!SpendGesture(state, CGestureUse::window)) {
        g_debug("blocked a new window for %s: the click has opened one", uri);
        state.Report(kPopupBlocked);
        return;
    }
    OpenWindowForUser(state, uri);
}

// A page that takes its whole window to a blob: or data: address would
// show there what names no site of its own, or another's: refused. In a
// frame of the page such a document stays the page's; one the engine
// cannot show is a download.
bool RefuseTopLevelDocument(WebKitResponsePolicyDecision* pDecision, const CStatusReport& report) {
    if (!webkit_response_policy_decision_is_main_frame_main_resource(pDecision) ||
        !webkit_response_policy_decision_is_mime_type_supported(pDecision))
        return false;
    WebKitURIRequest* request = webkit_response_policy_decision_get_request(pDecision);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (!uri ||
        (g_ascii_strncasecmp(uri, "blob:", 5) != 0 && g_ascii_strncasecmp(uri, "data:", 5) != 0))
        return false;
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(pDecision));
    RefuseAddress(uri, report);
    return true;
}

} // namespace

bool IsWindowAddress(const CPageState& from, const char* uri) {
    const CWindowRequestTarget target = ClassifyWindowRequest(uri, from.GetCommittedUri());
    return target == CWindowRequestTarget::popup || target == CWindowRequestTarget::document;
}

void OpenWindowForUser(const CPageState& from, const char* uri) {
    switch (ClassifyWindowRequest(uri, from.GetCommittedUri())) {
    case CWindowRequestTarget::popup:
        CPopupWindow::OpenAddress(uri);
        return;
    case CWindowRequestTarget::document:
        CPopupWindow::OpenAddress(uri, AddressOrigin(from.GetCommittedUri()));
        return;
    case CWindowRequestTarget::mailHandler:
    case CWindowRequestTarget::refused:
        break;
    }
    RefuseAddress(uri, from.GetReport());
}

void RefuseAddress(const char* uri, const CStatusReport& report) {
    g_debug("refused to open %s", uri);
    report("已阻止打开此链接：" + Shortened(uri));
}

GtkWidget* HandleWindowRequest(CPageState& opener, WebKitNavigationAction* pAction) {
    const CStatusReport& report = opener.GetReport();
    WebKitWebView* pOpener = opener.GetWebView();
    const char* uri = RequestUri(pAction);
    if (!pOpener)
        return nullptr;
    if (IsNewWindowClick(pAction)) {
        OpenClickedLink(opener, uri);
        return nullptr;
    }
    const bool bByScript =
        webkit_navigation_action_get_navigation_type(pAction) == WEBKIT_NAVIGATION_TYPE_OTHER;
    switch (ClassifyWindowRequest(uri, opener.GetCommittedUri())) {
    case CWindowRequestTarget::popup:
        if (!SpendGesture(opener, CGestureUse::window)) {
            g_debug("blocked a pop-up window for %s", uri);
            report(kPopupBlocked);
            return nullptr;
        }
        return GTK_WIDGET(CPopupWindow::Open(pOpener, bByScript));
    case CWindowRequestTarget::document:
        if (!SpendGesture(opener, CGestureUse::window)) {
            g_debug("blocked a document window for %s", uri);
            report(kPopupBlocked);
            return nullptr;
        }
        // In the opener's own process: the only one that can read the
        // page's blob:, and one already running.
        return GTK_WIDGET(CPopupWindow::OpenDocument(
            pOpener, uri, AddressOrigin(opener.GetCommittedUri()), report));
    case CWindowRequestTarget::mailHandler:
        SendToMailHandler(opener, uri);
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
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return RefuseTopLevelDocument(WEBKIT_RESPONSE_POLICY_DECISION(pDecision), report);
    // A request for a new window is decided when the window would be made.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return false;
    WebKitNavigationAction* pAction = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(pDecision));
    const char* uri = RequestUri(pAction);
    if (IsNewWindowClick(pAction)) {
        // The page stays as it is.
        webkit_policy_decision_ignore(pDecision);
        OpenClickedLink(state, uri);
        return true;
    }
    switch (ClassifyNavigation(uri)) {
    case CNavigationTarget::engine:
        return false;
    case CNavigationTarget::mailHandler:
        webkit_policy_decision_ignore(pDecision);
        SendToMailHandler(state, uri);
        return true;
    case CNavigationTarget::refused:
        webkit_policy_decision_ignore(pDecision);
        RefuseAddress(uri, report);
        return true;
    }
    return false;
}

} // namespace browser
