#include "browser/loadprogress.h"

#include "browser/rules/loadprogresstext.h"
#include "framework/core/framewnd.h"

#include <string>

namespace browser {

// A page's load progress in the message pane: after the message of the
// moment, before the downloads' notes.
constexpr CMessagePane::Source kProgressPane{100};

namespace {

struct CLoadProgress {
    std::function<CFrameWnd*()> frame;
    // The engine names the address of a load that a page started (a link)
    // only once it is committed; until then it is the one its navigation
    // asked for.
    std::string strAsked;   // by the latest navigation decided on
    std::string strLoading; // by the load under way, while not committed
};

void Show(WebKitWebView* pWebView, CLoadProgress* p) {
    // A window being closed stops its loads, and its status bar is going too.
    if (gtk_widget_in_destruction(GTK_WIDGET(pWebView)))
        return;
    CFrameWnd* pFrame = p->frame();
    if (!pFrame)
        return;
    if (!webkit_web_view_is_loading(pWebView)) {
        pFrame->ClearPaneText(kProgressPane);
        return;
    }
    const char* uri = webkit_web_view_get_uri(pWebView);
    pFrame->SetPaneText(
        kProgressPane,
        LoadProgressText(!p->strLoading.empty() ? p->strLoading : std::string(uri ? uri : ""),
                         webkit_web_view_get_estimated_load_progress(pWebView)));
}

void OnProgressChanged(WebKitWebView* pWebView, GParamSpec*, gpointer data) {
    Show(pWebView, static_cast<CLoadProgress*>(data));
}

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer data) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
        static_cast<CLoadProgress*>(data)->strAsked = uri ? uri : "";
    }
    return FALSE; // only looked at
}

void OnLoadChanged(WebKitWebView* pWebView, WebKitLoadEvent event, gpointer data) {
    auto* p = static_cast<CLoadProgress*>(data);
    if (event == WEBKIT_LOAD_STARTED || event == WEBKIT_LOAD_REDIRECTED)
        p->strLoading = p->strAsked;
    else
        p->strLoading.clear();
    Show(pWebView, p);
}

} // namespace

void ShowLoadProgress(WebKitWebView* pWebView, std::function<CFrameWnd*()> frame) {
    auto* p = new CLoadProgress{std::move(frame), {}, {}};
    g_object_set_data_full(G_OBJECT(pWebView), "trelvane-load-progress", p,
                           [](gpointer data) { delete static_cast<CLoadProgress*>(data); });
    g_signal_connect(pWebView, "decide-policy", G_CALLBACK(OnDecidePolicy), p);
    g_signal_connect(pWebView, "load-changed", G_CALLBACK(OnLoadChanged), p);
    g_signal_connect(pWebView, "notify::estimated-load-progress", G_CALLBACK(OnProgressChanged), p);
    g_signal_connect(pWebView, "notify::is-loading", G_CALLBACK(OnProgressChanged), p);
}

} // namespace browser
