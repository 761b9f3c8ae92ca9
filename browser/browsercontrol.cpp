#include "browser/browsercontrol.h"

#include "browser/browserview.h"
#include "browser/downloads.h"
#include "browser/downloadsbar.h"
#include "browser/downloadspane.h"
#include "browser/pagebar.h"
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
        : m_view(view), m_browserView(pWebView, *this),
          m_downloadsBar(
              DownloadList(), [this](GtkWidget* pBar) { return PlaceBelowPage(pBar); },
              [this] { FocusPage(); }),
          m_downloadsPane(DownloadList(), [this] { return m_view.GetParentFrame(); }) {}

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
    bool IsMainWindow() const override { return true; }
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
    bool OnWindowKey(const GdkEventKey* event) override {
        return m_downloadsBar.OnWindowKey(event);
    }

    // The main window's bars go right below its page.
    bool PlaceBelowPage(GtkWidget* pBar) const {
        WebKitWebView* pWebView = m_browserView.GetWebView();
        return pWebView && browser::PlaceBelowPage(GTK_WIDGET(pWebView), pBar);
    }
    void FocusPage() const {
        if (WebKitWebView* pWebView = m_browserView.GetWebView())
            gtk_widget_grab_focus(GTK_WIDGET(pWebView));
    }

    CHtmlView& m_view;
    CBrowserView m_browserView;
    // This run's downloads, below the page and in the frame's message pane.
    CDownloadsBar m_downloadsBar;
    CDownloadsPane m_downloadsPane;
};

class CBrowserControl : public CHtmlViewHost {
public:
    std::unique_ptr<CHtmlViewSite> CreateSite(CHtmlView& view) override {
        GtkWidget* widget = webkit_web_view_new_with_context(GetWebContext());
        if (!widget)
            return nullptr;
        WebKitWebView* pWebView = WEBKIT_WEB_VIEW(widget);
        SetPaintingForScreen(pWebView);
        PaintBehindPage(pWebView);
        WarnIfSandboxUnavailable();
        return std::make_unique<CMainViewSite>(view, pWebView);
    }
};

} // namespace

void InstallBrowserControl() {
    static CBrowserControl s_control;
    AfxSetHtmlViewHost(&s_control);
}

} // namespace browser
