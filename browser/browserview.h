// The owner of a web view: the main window's and every pop-up's alike. It
// owns every unit the view has, connects each engine signal of the view
// once, and calls the units in the order written in its handlers
// (browserview.cpp), after it has updated what it derives for all of them
// (CPageState: the committed address and its security, the load in flight,
// the user's gestures). The window the view is in (CViewWindow) is told
// what the page says and shows.
//
// Adding a unit:
//  1. Write it as a plain class whose handler methods take what the engine
//     signal gives (OnLoadChanged(WebKitLoadEvent), OnContextMenu(...)). It
//     asks the CPageState it is given for the view and what the owner
//     derives, and connects nothing to the view itself.
//  2. Make it a member below, after the members it uses: members are made
//     in the order they are declared and go in reverse.
//  3. Call its handlers from the owner's On... handlers, at the place in
//     the order where it belongs.
// Adding an engine signal: a line in the owner's table of signals
// (CBrowserView::ConnectSignals) that calls a new On... handler here.
#pragma once

#include "browser/addressbar.h"
#include "browser/closeguard.h"
#include "browser/contextmenu.h"
#include "browser/documentcompletion.h"
#include "browser/downloadlimit.h"
#include "browser/findbar.h"
#include "browser/fullscreen.h"
#include "browser/historybar.h"
#include "browser/historyrecorder.h"
#include "browser/insecureform.h"
#include "browser/leavewatch.h"
#include "browser/linkdrop.h"
#include "browser/loadfaults.h"
#include "browser/loadprogress.h"
#include "browser/pagestate.h"
#include "browser/pointerlock.h"
#include "browser/printlimit.h"
#include "browser/redirectrefusal.h"
#include "browser/restorebar.h"
#include "browser/scriptdialogs.h"
#include "browser/sessionstore.h"
#include "browser/unresponsivenotice.h"
#include "browser/viewwindow.h"
#include "browser/zoom.h"
#include "framework/ui/windowkeys.h"

#include <functional>
#include <string>
#include <vector>
#include <webkit2/webkit2.h>

namespace browser {

class CBrowserView {
public:
    // Owns the units of pWebView, which its window holds, from now on.
    // The window outlives this.
    CBrowserView(WebKitWebView* pWebView, CViewWindow& window);
    ~CBrowserView();
    CBrowserView(const CBrowserView&) = delete;
    CBrowserView& operator=(const CBrowserView&) = delete;

    // The view; null once it has gone.
    WebKitWebView* GetWebView() const { return m_state.GetWebView(); }
    const CPageState& GetState() const { return m_state; }

    // The name of the last completed document: its title, or its address
    // when it has none; empty before the first.
    const std::string& GetLocationName() const { return m_documentCompletion.GetLocationName(); }

    // The user leaves the page by a command (a new address, back, forward)
    // that fnNavigate asks of the view: the page's dialogs on display are
    // answered as cancelled and closed first, so they cannot hold the
    // navigation up, and a page that then does not answer (a script that
    // never yields) loses its web process.
    void LeavePage(const std::function<void()>& fnNavigate);
    // Opens an address the user gave (typed, dropped) as LeavePage does.
    void OpenUserAddress(const std::string& address);
    // Back and forward in the view's history, as the program's own
    // navigation does; false when there is no page to go to.
    bool GoBack();
    bool GoForward();
    // The print dialog for the page, over the view's window; nothing while
    // the view has no page.
    void PrintPage();
    // The close box of the view's window: the page is asked first (its
    // beforeunload), fnClose closes the window when it agrees, does not
    // answer in time, or the close box is pressed again. fnClose may run
    // before this returns, and may take this owner with the window.
    void ClosePageWindow(std::function<void()> fnClose);

private:
    void ConnectSignals(WebKitWebView* pWebView);

    // The engine's signals, each connected once.
    void OnLoadChanged(WebKitLoadEvent loadEvent);
    bool OnLoadFailed(const char* uri, GError* error);
    bool OnLoadFailedWithTlsErrors(const char* uri);
    void OnWebProcessTerminated(WebKitWebProcessTerminationReason reason);
    void OnResponsiveChanged();
    bool OnDecidePolicy(WebKitPolicyDecision* pDecision, WebKitPolicyDecisionType type);
    GtkWidget* OnCreate(WebKitNavigationAction* pAction);
    void OnUriChanged();
    void OnIsLoadingChanged();
    void OnProgressChanged();
    void OnTitleChanged();
    void OnMouseTargetChanged(WebKitHitTestResult* pHit);
    void OnReadyToShow();
    void OnClose();
    bool OnScriptDialog(WebKitScriptDialog* pDialog);
    bool OnPrint(WebKitPrintOperation* pOperation);
    bool OnAuthenticate(WebKitAuthenticationRequest* pRequest);
    bool OnPermissionRequest(WebKitPermissionRequest* pRequest);
    bool OnContextMenu(WebKitContextMenu* pMenu, WebKitHitTestResult* pHit);
    void OnMenuNavigate(WebKitContextMenuAction action);
    bool OnButtonPress(const GdkEventButton* event);
    void OnButtonRelease(const GdkEventButton* event);
    bool OnEnterFullscreen();
    void OnLeaveFullscreen();
    void OnKey(const GdkEventKey* event);
    bool OnScroll(const GdkEventScroll* event);
    void OnDragDataReceived(GdkDragContext* context, GtkSelectionData* data);
    bool OnDragDrop(GdkDragContext* context, guint time);
    void OnDestroy();
    // The view's keys in its window's key table.
    std::vector<CKeyBinding> KeyBindings();

    // The page the view has committed to, or its security, changed.
    void OnCommittedChanged();

    CViewWindow& m_window;
    CPageState m_state; // first: every unit asks it
    CLoadFaults m_loadFaults;
    CRedirectRefusal m_redirectRefusal;
    CDocumentCompletion m_documentCompletion;
    CHistoryRecorder m_history;
    CLoadProgress m_loadProgress;
    CDownloadLimit m_downloadLimit;
    CPointerLockNotice m_pointerLock;
    CFullscreen m_fullscreen;
    CWheelZoom m_wheelZoom;
    CFindBar m_findBar;
    CHistoryBar m_historyBar;
    CAddressBar m_addressBar;
    CLinkDrops m_linkDrops;
    CCloseGuard m_closeGuard;
    CLeaveWatch m_leaveWatch;
    CUnresponsiveNotice m_unresponsiveNotice;
    CInsecureFormGuard m_insecureForm;
    // tells the close guard and the leave watch about the leave-page question
    CScriptDialogs m_dialogs;
    CPagePrinting m_printing;
    CContextMenu m_contextMenu;
    CSessionEntry m_sessionEntry;
    CRestoreOffer m_restoreOffer; // the main window's only
    CWindowKeys m_windowKeys;     // last: its keys reach every unit above
};

} // namespace browser
