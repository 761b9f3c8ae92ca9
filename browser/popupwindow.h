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

#include "browser/loadfaults.h"
#include "browser/securityline.h"

#include <string>
#include <string_view>
#include <webkit2/webkit2.h>

namespace browser {

class CPopupWindow {
public:
    // Makes the pop-up for a new-window request of pOpener's page and
    // returns its view, for the engine to load the request into. A script's
    // window (window.open) takes the place and size the script gave, the
    // opener's size by default; a link's or a form's window has the size
    // of the opener's window.
    static WebKitWebView* Open(WebKitWebView* pOpener, bool bByScript);
    // Opens a window of this kind for an address that comes from outside
    // the pages (another start of the program): a view of the session's
    // own, related to no page, as large as the main window, shown at once
    // and loading the address. The caller has checked the address.
    static void OpenAddress(const std::string& address);

    CPopupWindow(const CPopupWindow&) = delete;
    CPopupWindow& operator=(const CPopupWindow&) = delete;

private:
    // Without an opener: a view in the session's context with settings of
    // its own.
    CPopupWindow(WebKitWebView* pOpener, bool bByScript);
    ~CPopupWindow();

    void SetCaption(std::string_view pageName);
    void ShowStatus(const std::string& text);

    static void OnReadyToShow(WebKitWebView*, gpointer self);
    static void OnClose(WebKitWebView*, gpointer self);
    static void OnDestroy(GtkWidget*, gpointer self);
    static void OnTitleChanged(WebKitWebView*, GParamSpec*, gpointer self);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent loadEvent, gpointer self);
    static void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer self);
    static void OnMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint,
                                     gpointer self);
    static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);

    GtkWidget* m_pWindow = nullptr;
    WebKitWebView* m_pWebView = nullptr;
    GtkWidget* m_pStatusPanes = nullptr; // the status bar
    GtkWidget* m_pStatus = nullptr;
    CLoadFaults m_loadFaults;
    CSecurityLine m_securityLine;
    bool m_bByScript;
    bool m_bCommitted = false;    // a page has been shown
    bool m_bDownloadOnly = false; // what it opened turned out to be a download
    int m_nDefaultWidth;
    int m_nDefaultHeight;
};

} // namespace browser
