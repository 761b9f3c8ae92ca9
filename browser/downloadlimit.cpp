#include "browser/downloadlimit.h"

#include "browser/rules/downloadallowance.h"
#include "browser/rules/downloadtexts.h"
#include "framework/ui/nonmodalbox.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace browser {

namespace {

constexpr const char* kViewKey = "trelvane-download-limit";
// Navigations remembered per view until their download starts: enough for
// any page, bounded for a hostile one.
constexpr size_t kMaxNavigations = 64;

constexpr int kResponseAllow = 1;
constexpr int kResponseRefuse = 2;

// One page load: its rule, the downloads waiting for the answer, and the
// question while it is up.
struct CPageLoad : std::enable_shared_from_this<CPageLoad> {
    CDownloadAllowance allowance;
    std::vector<std::function<void(bool)>> held;
    GtkWidget* pQuestion = nullptr;

    ~CPageLoad() {
        if (pQuestion) {
            g_object_remove_weak_pointer(G_OBJECT(pQuestion),
                                         reinterpret_cast<gpointer*>(&pQuestion));
            gtk_widget_destroy(pQuestion);
        }
        Release(false);
    }

    void Release(bool bAllowed) {
        auto held = std::exchange(this->held, {});
        for (auto& decide : held)
            decide(bAllowed);
    }

    void Ask() {
        pQuestion = AfxNewNonModalBox(CBoxIcon::question, kMultipleDownloadsQuestion);
        // Null once the box goes, however it goes (with the main window too).
        g_object_add_weak_pointer(G_OBJECT(pQuestion), reinterpret_cast<gpointer*>(&pQuestion));
        gtk_dialog_add_buttons(GTK_DIALOG(pQuestion), "允许", kResponseAllow, "拒绝",
                               kResponseRefuse, nullptr);
        gtk_dialog_set_default_response(GTK_DIALOG(pQuestion), kResponseRefuse);
        // The box keeps its page load until it is answered.
        g_signal_connect_data(
            pQuestion, "response", G_CALLBACK(OnResponse),
            new std::weak_ptr<CPageLoad>(weak_from_this()),
            [](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<CPageLoad>*>(data); },
            GConnectFlags(0));
        gtk_widget_show(pQuestion);
    }

    static void OnResponse(GtkDialog* dialog, int response, gpointer data) {
        auto load = static_cast<std::weak_ptr<CPageLoad>*>(data)->lock();
        gtk_widget_destroy(GTK_WIDGET(dialog));
        if (!load)
            return;
        // Closing the box is no permission.
        const bool bAllow = response == kResponseAllow;
        load->allowance.Answer(bAllow);
        load->Release(bAllow);
    }
};

// What a view remembers: whether the user's gesture led to each recent
// navigation, and its current page load.
struct CViewDownloads {
    std::deque<std::pair<std::string, bool>> navigations;
    std::shared_ptr<CPageLoad> load = std::make_shared<CPageLoad>();

    // Whether a gesture led to the navigation to uri; forgotten once asked.
    bool TakeGesture(const std::string& uri) {
        for (auto it = navigations.rbegin(); it != navigations.rend(); ++it) {
            if (it->first == uri) {
                const bool bGesture = it->second;
                navigations.erase(std::next(it).base());
                return bGesture;
            }
        }
        return false;
    }
};

CViewDownloads* ViewDownloads(WebKitWebView* pWebView) {
    return pWebView ? static_cast<CViewDownloads*>(g_object_get_data(G_OBJECT(pWebView), kViewKey))
                    : nullptr;
}

gboolean OnDecidePolicy(WebKitWebView* pWebView, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return FALSE;
    CViewDownloads* p = ViewDownloads(pWebView);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (!p || !uri)
        return FALSE;
    p->navigations.emplace_back(uri, webkit_navigation_action_is_user_gesture(action) != FALSE);
    g_debug("navigation to %s%s", uri, p->navigations.back().second ? " by the user" : "");
    if (p->navigations.size() > kMaxNavigations)
        p->navigations.pop_front();
    return FALSE; // only watched: the view's other handlers decide
}

// A navigation that becomes a download never commits, so a page cannot
// start a new count by starting downloads.
void OnLoadChanged(WebKitWebView* pWebView, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    if (CViewDownloads* p = ViewDownloads(pWebView)) {
        // A question still up goes on deciding its own page load's downloads.
        auto old = std::exchange(p->load, std::make_shared<CPageLoad>());
        if (auto* pQuestion = old->pQuestion)
            g_object_set_data_full(
                G_OBJECT(pQuestion), "trelvane-page-load",
                new std::shared_ptr<CPageLoad>(std::move(old)),
                [](gpointer data) { delete static_cast<std::shared_ptr<CPageLoad>*>(data); });
    }
}

} // namespace

void LimitUnrequestedDownloads(WebKitWebView* pWebView) {
    g_object_set_data_full(G_OBJECT(pWebView), kViewKey, new CViewDownloads,
                           [](gpointer data) { delete static_cast<CViewDownloads*>(data); });
    g_signal_connect(pWebView, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
    g_signal_connect(pWebView, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
}

void AdmitDownload(WebKitDownload* pDownload, std::function<void(bool)> decide) {
    CViewDownloads* p = ViewDownloads(webkit_download_get_web_view(pDownload));
    if (!p) {
        decide(true); // not a page's: one of our own
        return;
    }
    WebKitURIRequest* request = webkit_download_get_request(pDownload);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    const bool bGesture = uri && p->TakeGesture(uri);
    g_debug("download of %s, %s", uri ? uri : "(no address)",
            bGesture ? "started by the user" : "started by the page");
    std::shared_ptr<CPageLoad> load = p->load;
    switch (load->allowance.Admit(bGesture)) {
    case CDownloadAllowance::Verdict::go:
        decide(true);
        break;
    case CDownloadAllowance::Verdict::ask:
        load->held.push_back(std::move(decide));
        load->Ask();
        break;
    case CDownloadAllowance::Verdict::hold:
        load->held.push_back(std::move(decide));
        break;
    case CDownloadAllowance::Verdict::refuse:
        decide(false);
        break;
    }
}

} // namespace browser
