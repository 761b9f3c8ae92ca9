#include "browser/browsercontrol.h"

#include "browser/browserview.h"
#include "browser/enginestart.h"
#include "browser/instance.h"
#include "browser/viewpainting.h"
#include "browser/webcontext.h"
#include "framework/core/framewnd.h"
#include "framework/ui/htmlview.h"
#include "framework/ui/htmlviewhost.h"

#include <memory>

namespace browser {

namespace {

// The main window's view: its owner, and the HTML view it reports to.
class CMainViewSite : public CHtmlViewSite, private CViewWindow {
public:
    CMainViewSite(CHtmlView& view, WebKitWebView* pWebView)
        : m_view(view), m_browserView(pWebView, *this) {}

    WebKitWebView* GetWebView() const override { return m_browserView.GetWebView(); }
    std::string GetLocationName() const override { return m_browserView.GetLocationName(); }
    void LeavePage(const std::function<void()>& fnNavigate) override {
        m_browserView.LeavePage(fnNavigate);
    }
    void PrintPage() override { m_browserView.PrintPage(); }
    void ClosePageWindow(std::function<void()> fnClose) override {
        m_browserView.ClosePageWindow(std::move(fnClose));
    }

private:
    void ShowStatus(const std::string& text) override { m_view.OnStatusTextChange(text); }
    void SetPaneText(CMessagePane::Source source, const std::string& text) override {
        if (CFrameWnd* pFrame = m_view.GetParentFrame())
            pFrame->SetPaneText(source, text);
    }
    void ClearPaneText(CMessagePane::Source source) override {
        if (CFrameWnd* pFrame = m_view.GetParentFrame())
            pFrame->ClearPaneText(source);
    }
    void OnDocumentComplete(const std::string& url) override { m_view.OnDocumentComplete(url); }

    CHtmlView& m_view;
    CBrowserView m_browserView;
};

class CBrowserControl : public CHtmlViewHost {
public:
    std::unique_ptr<CHtmlViewSite> CreateSite(CHtmlView& view) override {
        GtkWidget* widget = webkit_web_view_new_with_context(GetWebContext());
        if (!widget)
            return nullptr;
        WebKitWebView* pWebView = WEBKIT_WEB_VIEW(widget);
        SetPaintingForScreen(pWebView);
        WarnIfSandboxUnavailable();
        return std::make_unique<CMainViewSite>(view, pWebView);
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
