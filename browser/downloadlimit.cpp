#include "browser/downloadlimit.h"

#include "browser/rules/downloadallowance.h"
#include "browser/rules/downloadtexts.h"
#include "framework/ui/nonmodalbox.h"

#include <map>
#include <vector>

namespace browser {

namespace {

// Navigations remembered per view until their download starts: enough for
// any page, bounded for a hostile one.
constexpr size_t kMaxNavigations = 64;
// Set on a download the user asked for himself (MarkUsersOwnDownload).
constexpr char kUsersOwnKey[] = "trelvane-users-own-download";

constexpr int kResponseAllow = 1;
constexpr int kResponseRefuse = 2;

std::map<WebKitWebView*, CDownloadLimit*>& Limits() {
    static std::map<WebKitWebView*, CDownloadLimit*> s_limits;
    return s_limits;
}

} // namespace

// One page load: its rule, the downloads waiting for the answer, and the
// question while it is up.
struct CDownloadLimit::CPageLoad : std::enable_shared_from_this<CPageLoad> {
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

CDownloadLimit::CDownloadLimit(WebKitWebView* pWebView)
    : m_pWebView(pWebView), m_pLoad(std::make_shared<CPageLoad>()) {
    Limits()[pWebView] = this;
}

CDownloadLimit::~CDownloadLimit() {
    Limits().erase(m_pWebView);
}

CDownloadLimit* CDownloadLimit::Of(WebKitWebView* pWebView) {
    auto it = Limits().find(pWebView);
    return it != Limits().end() ? it->second : nullptr;
}

bool CDownloadLimit::TakeGesture(const std::string& uri) {
    for (auto it = m_navigations.rbegin(); it != m_navigations.rend(); ++it) {
        if (it->first == uri) {
            const bool bGesture = it->second;
            m_navigations.erase(std::next(it).base());
            return bGesture;
        }
    }
    return false;
}

void CDownloadLimit::OnNavigationAction(WebKitNavigationAction* pAction) {
    WebKitURIRequest* request = pAction ? webkit_navigation_action_get_request(pAction) : nullptr;
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (!uri)
        return;
    m_navigations.emplace_back(uri, webkit_navigation_action_is_user_gesture(pAction) != FALSE);
    g_debug("navigation to %s%s", uri, m_navigations.back().second ? " by the user" : "");
    if (m_navigations.size() > kMaxNavigations)
        m_navigations.pop_front();
}

// A navigation that becomes a download never commits, so a page cannot
// start a new count by starting downloads.
void CDownloadLimit::OnLoadChanged(WebKitLoadEvent loadEvent) {
    if (loadEvent != WEBKIT_LOAD_COMMITTED)
        return;
    // A question still up goes on deciding its own page load's downloads:
    // the box keeps it until it goes.
    auto old = std::exchange(m_pLoad, std::make_shared<CPageLoad>());
    if (GtkWidget* pQuestion = old->pQuestion)
        g_object_set_data_full(G_OBJECT(pQuestion), "trelvane-page-load",
                               new std::shared_ptr<CPageLoad>(std::move(old)), [](gpointer data) {
                                   delete static_cast<std::shared_ptr<CPageLoad>*>(data);
                               });
}

void CDownloadLimit::Admit(WebKitDownload* pDownload, std::function<void(bool)> decide) {
    WebKitURIRequest* request = webkit_download_get_request(pDownload);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    const bool bGesture = g_object_get_data(G_OBJECT(pDownload), kUsersOwnKey) != nullptr ||
                          (uri && TakeGesture(uri));
    g_debug("download of %s, %s", uri ? uri : "(no address)",
            bGesture ? "started by the user" : "started by the page");
    std::shared_ptr<CPageLoad> load = m_pLoad;
    switch (load->allowance.Admit(bGesture)) {
    case CDownloadAllowance::CVerdict::go:
        decide(true);
        break;
    case CDownloadAllowance::CVerdict::ask:
        load->held.push_back(std::move(decide));
        load->Ask();
        break;
    case CDownloadAllowance::CVerdict::hold:
        load->held.push_back(std::move(decide));
        break;
    case CDownloadAllowance::CVerdict::refuse:
        decide(false);
        break;
    }
}

void MarkUsersOwnDownload(WebKitDownload* pDownload) {
    g_object_set_data(G_OBJECT(pDownload), kUsersOwnKey, GINT_TO_POINTER(1));
}

void AdmitDownload(WebKitDownload* pDownload, std::function<void(bool)> decide) {
    CDownloadLimit* pLimit = CDownloadLimit::Of(webkit_download_get_web_view(pDownload));
    if (!pLimit) {
        decide(true); // not a page's: one of our own
        return;
    }
    pLimit->Admit(pDownload, std::move(decide));
}

} // namespace browser
