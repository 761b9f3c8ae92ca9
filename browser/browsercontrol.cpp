#include "browser/browsercontrol.h"

#include "browser/documentcompletion.h"
#include "browser/downloads.h"
#include "browser/enginestart.h"
#include "browser/instance.h"
#include "browser/linkpolicy.h"
#include "browser/loadfaults.h"
#include "browser/loadprogress.h"
#include "browser/pagefeatures.h"
#include "browser/viewpainting.h"
#include "browser/webcontext.h"
#include "framework/ui/htmlview.h"
#include "framework/ui/htmlviewhost.h"

namespace browser {

namespace {

// What a view's web view keeps for its page, as long as the web view lives.
struct CViewUnits {
    CLoadFaults loadFaults;                 // our pages in place of those that cannot be shown
    CDocumentCompletion documentCompletion; // uses loadFaults: made after it, gone before it
};

constexpr char kUnitsKey[] = "browser-view-units";

CViewUnits* UnitsOf(WebKitWebView* pWebView) {
    return static_cast<CViewUnits*>(g_object_get_data(G_OBJECT(pWebView), kUnitsKey));
}

// A page asks for a new window (a link with a target, window.open, a form
// posted to a new window), or for an address of another program.
GtkWidget* OnPageCreate(WebKitWebView* webView, WebKitNavigationAction* action, gpointer view) {
    auto* pView = static_cast<CHtmlView*>(view);
    return HandleWindowRequest(
        webView, action, [pView](const std::string& text) { pView->OnStatusTextChange(text); });
}

gboolean OnPageDecidePolicy(WebKitWebView* webView, WebKitPolicyDecision* decision,
                            WebKitPolicyDecisionType type, gpointer view) {
    auto* pView = static_cast<CHtmlView*>(view);
    return HandleNavigationPolicy(webView, decision, type, [pView](const std::string& text) {
        pView->OnStatusTextChange(text);
    });
}

class CBrowserControl : public CHtmlViewHost {
public:
    WebKitWebView* CreateWebView(CHtmlView& view) override {
        GtkWidget* widget = webkit_web_view_new_with_context(GetWebContext());
        if (!widget)
            return nullptr;
        WebKitWebView* pWebView = WEBKIT_WEB_VIEW(widget);
        SetPaintingForScreen(pWebView);
        auto* pUnits = new CViewUnits;
        g_object_set_data_full(G_OBJECT(pWebView), kUnitsKey, pUnits,
                               [](gpointer p) { delete static_cast<CViewUnits*>(p); });
        pUnits->loadFaults.Attach(pWebView);
        CHtmlView* pView = &view;
        pUnits->documentCompletion.Attach(
            pWebView, pUnits->loadFaults,
            [pView](const std::string& url) { pView->OnDocumentComplete(url); });
        g_signal_connect(widget, "create", G_CALLBACK(OnPageCreate), pView);
        g_signal_connect(widget, "decide-policy", G_CALLBACK(OnPageDecidePolicy), pView);
        WarnIfSandboxUnavailable();
        EnablePageFeatures(pWebView,
                           [pView](const std::string& text) { pView->OnStatusTextChange(text); });
        ShowLoadProgress(pWebView, [pView] { return pView->GetParentFrame(); });
        return pWebView;
    }

    std::string GetLocationName(WebKitWebView* pWebView) override {
        const CViewUnits* pUnits = UnitsOf(pWebView);
        return pUnits ? pUnits->documentCompletion.GetLocationName() : std::string();
    }

    void LeavePage(WebKitWebView* pWebView, const std::function<void()>& fnNavigate) override {
        browser::LeavePage(pWebView, fnNavigate);
    }

    void PrintPage(WebKitWebView* pWebView) override { browser::PrintPage(pWebView); }

    void ClosePageWindow(WebKitWebView* pWebView, std::function<void()> fnClose) override {
        browser::ClosePageWindow(pWebView, std::move(fnClose));
    }
};

} // namespace

bool JoinRunningSession(int argc, const char* const* argv) {
    return HandStartToRunningInstance(argc, argv);
}

void LeaveSession() {
    StopServingStarts();
}

void PrepareEngine() {
    PrepareEngineForDesktop();
}

void InstallBrowserControl() {
    static CBrowserControl s_control;
    AfxSetHtmlViewHost(&s_control);
}

} // namespace browser
