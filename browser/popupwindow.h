// A window that a page opened (a link with a target, window.open, a form
// posted to a new window): the page in a view related to its opener, so it
// shares the opener's session and the opener can reach it, in a top-level
// window of its own with a status bar. Above the status bar it always
// shows where its page comes from (securityline.h): a caption a page can
// set never identifies a site. The window shows itself when the
// page is ready, follows the page's title in its caption and goes when the
// page or the user closes it. It never closes any other window; it goes
// with the main window.
#pragma once

#include "browser/browserview.h"
#include "browser/securityline.h"
#include "browser/statusreport.h"
#include "browser/viewwindow.h"
#include "framework/core/messagepane.h"
#include "framework/ui/weakwebview.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <webkit2/webkit2.h>

namespace browser {

// The view is owned, wired and given its units as the main window's is
// (browserview.h); the window adds only what differs: a window of its own
// with a status bar, the line that says where its page comes from, and
// closing.
class CPopupWindow : private CViewWindow {
public:
    // Makes the pop-up for a new-window request of pOpener's page and
    // returns its view, for the engine to load the request into. A script's
    // window (window.open) takes the place and size the script gave, the
    // opener's size by default; a link's or a form's window has the size
    // of the opener's window.
    static WebKitWebView* Open(WebKitWebView* pOpener, bool bByScript);
    // Makes the window for a document of the opener's own that its page
    // asked for (a blob: of strOrigin, a data: PDF or picture) and returns
    // its view, as Open does. The window shows a PDF or a picture and no
    // page: any other response is refused, said through report while the
    // opener is there, and the window goes. A data: address, which the
    // engine loads at the top of a window only when the program asks, is
    // loaded by the window itself and named by strOrigin.
    static WebKitWebView* OpenDocument(WebKitWebView* pOpener, const std::string& strUri,
                                       const std::string& strOrigin, CStatusReport report);
    // Opens a window of this kind for an address that comes from outside
    // the pages (another start of the program, the user's own request for
    // a link in a new window): a view of the session's own, related to no
    // page, as large as the main window, shown at once and loading the
    // address. The caller has checked the address. With strDocumentOrigin,
    // the address is a document of a page of that origin, shown as above;
    // a data: address is named by the origin ("blob:http://shop.test").
    static void OpenAddress(const std::string& address, const std::string& strDocumentOrigin = {});
    // Opens a window of the same kind for a window of a session a run that
    // did not end cleanly left: its page and its back and forward list,
    // related to no page.
    static void OpenSession(WebKitWebViewSessionState* pState);

    CPopupWindow(const CPopupWindow&) = delete;
    CPopupWindow& operator=(const CPopupWindow&) = delete;

private:
    // Without an opener: a view in the session's context with settings of
    // its own.
    CPopupWindow(WebKitWebView* pOpener, bool bByScript);
    ~CPopupWindow() override;

    static WebKitWebView* NewWebView(WebKitWebView* pOpener);
    // Without an opener, as large as the main window, shown at once.
    static CPopupWindow* OpenOwn();
    void SetCaption(std::string_view pageName);
    void UpdateStatus();

    // What the view's owner tells the window.
    void ShowStatus(const std::string& text) override;
    void SetPaneText(CMessagePane::Source source, const std::string& text) override;
    void ClearPaneText(CMessagePane::Source source) override;
    void OnDocumentComplete(const std::string& url) override;
    void OnTitleChanged(const char* title) override;
    void OnCommittedChanged() override;
    void OnReadyToShow() override;
    void OnPageClosed() override;
    CResponseVerdict OnResponse(WebKitResponsePolicyDecision* pDecision) override;

    // Makes this a window for the document at strUri of a page of strOrigin.
    void HoldDocument(const std::string& strUri, const std::string& strOrigin,
                      CStatusReport report);

    static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
    static void OnDestroy(GtkWidget*, gpointer self);
    static void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer self);
    // The window's own keys, after the view's.
    std::vector<CKeyBinding> KeyBindings();
    void Close();

    GtkWidget* m_pWindow = nullptr;
    WebKitWebView* m_pWebView = nullptr;
    GtkWidget* m_pStatusPanes = nullptr; // the status bar
    GtkWidget* m_pStatus = nullptr;
    CMessagePane m_messagePane;
    CSecurityLine m_securityLine;
    std::unique_ptr<CBrowserView> m_pView; // made once the window holds the view
    std::unique_ptr<CWindowKeys> m_pKeys;
    bool m_bByScript;
    bool m_bDownloadOnly = false;  // what it opened turned out to be a download
    bool m_bDocument = false;      // it shows a document of its opener's, no page
    CStatusReport m_reportRefusal; // for a document window: the opener's status bar
    CWeakWebView m_opener;         // for a document window: the page that asked
    int m_nDefaultWidth;
    int m_nDefaultHeight;
};

} // namespace browser
