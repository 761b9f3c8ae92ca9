#include "browser/popupwindow.h"

#include "browser/linkpolicy.h"
#include "browser/rules/address.h"
#include "browser/sessionstore.h"
#include "browser/viewpainting.h"
#include "browser/webcontext.h"
#include "framework/core/afxres.h"
#include "framework/core/caption.h"
#include "framework/core/framewnd.h"
#include "framework/core/resources.h"
#include "framework/core/winapp.h"
#include "framework/ui/gobjectptr.h"
#include "framework/ui/statuslook.h"
#include "framework/ui/widget.h"

namespace browser {

namespace {
constexpr int kDefaultWidth = 900;
constexpr int kDefaultHeight = 700;
} // namespace

WebKitWebView* CPopupWindow::Open(WebKitWebView* pOpener, bool bByScript) {
    // The window owns itself from here on: it goes in OnDestroy.
    return (new CPopupWindow(pOpener, bByScript))->m_pWebView;
}

WebKitWebView* CPopupWindow::OpenDocument(WebKitWebView* pOpener, const std::string& strUri,
                                          const std::string& strOrigin, CStatusReport report) {
    auto* pThis = new CPopupWindow(pOpener, true);
    pThis->HoldDocument(strUri, strOrigin, std::move(report));
    pThis->m_opener.Attach(pOpener, pThis);
    if (g_ascii_strncasecmp(strUri.c_str(), "data:", 5) == 0) {
        // Once the engine has given up the page's own request for it.
        struct CLoad {
            CGObjectPtr<WebKitWebView> view;
            std::string strUri;
        };
        g_idle_add_full(
            G_PRIORITY_DEFAULT_IDLE,
            +[](gpointer data) {
                auto* pLoad = static_cast<CLoad*>(data);
                if (gtk_widget_get_parent(GTK_WIDGET(pLoad->view.get())))
                    webkit_web_view_load_uri(pLoad->view.get(), pLoad->strUri.c_str());
                return G_SOURCE_REMOVE;
            },
            new CLoad{CGObjectPtr<WebKitWebView>(WEBKIT_WEB_VIEW(g_object_ref(pThis->m_pWebView))),
                      strUri},
            [](gpointer data) { delete static_cast<CLoad*>(data); });
    }
    return pThis->m_pWebView;
}

CPopupWindow* CPopupWindow::OpenOwn() {
    auto* pThis = new CPopupWindow(nullptr, false);
    gtk_window_set_default_size(GTK_WINDOW(pThis->m_pWindow), pThis->m_nDefaultWidth,
                                pThis->m_nDefaultHeight);
    gtk_window_present(GTK_WINDOW(pThis->m_pWindow));
    return pThis;
}

void CPopupWindow::OpenAddress(const std::string& address, const std::string& strDocumentOrigin) {
    CPopupWindow* pThis = OpenOwn();
    if (!strDocumentOrigin.empty())
        pThis->HoldDocument(address, strDocumentOrigin, nullptr);
    webkit_web_view_load_uri(pThis->m_pWebView, address.c_str());
}

void CPopupWindow::OpenSession(WebKitWebViewSessionState* pState) {
    RestoreSessionState(OpenOwn()->m_pWebView, pState);
}

WebKitWebView* CPopupWindow::NewWebView(WebKitWebView* pOpener) {
    auto contentManager = AfxAdopt(webkit_user_content_manager_new());
    if (pOpener) {
        // Related: the same web process and session as the opener, so its
        // cookies go along and window.opener reaches back. Its settings are
        // the opener's, so pages that open windows by themselves stay
        // blocked there too; the opener's own scripts stay with the opener.
        auto* pWebView =
            WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", pOpener, "settings",
                                         webkit_web_view_get_settings(pOpener),
                                         "user-content-manager", contentManager.get(), nullptr));
        PaintBehindPage(pWebView);
        return pWebView;
    }
    // The session's context: its log-ins and site data, nothing of any
    // page's; the engine's default settings, as the main window's view.
    auto* pWebView =
        WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", GetWebContext(),
                                     "user-content-manager", contentManager.get(), nullptr));
    SetPaintingForScreen(pWebView);
    PaintBehindPage(pWebView);
    return pWebView;
}

CPopupWindow::CPopupWindow(WebKitWebView* pOpener, bool bByScript)
    : m_pWebView(NewWebView(pOpener)), m_bByScript(bByScript), m_nDefaultWidth(kDefaultWidth),
      m_nDefaultHeight(kDefaultHeight) {
    GtkWidget* main = AfxGetMainWindowWidget();
    GtkWidget* opener = pOpener ? gtk_widget_get_toplevel(GTK_WIDGET(pOpener)) : main;
    if (GTK_IS_WINDOW(opener) && gtk_widget_get_visible(opener))
        gtk_window_get_size(GTK_WINDOW(opener), &m_nDefaultWidth, &m_nDefaultHeight);
    m_pWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(m_pWindow);
    gtk_window_set_role(window, "trelvane-popup");
    if (main) {
        if (GdkPixbuf* icon = gtk_window_get_icon(GTK_WINDOW(main)))
            gtk_window_set_icon(window, icon);
        // The program ends with the main window: its pop-ups go with it.
        g_signal_connect_object(main, "destroy", G_CALLBACK(gtk_widget_destroy), m_pWindow,
                                G_CONNECT_SWAPPED);
    }
    SetCaption(AfxLoadString(AFX_IDS_UNTITLED));

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(m_pWebView), TRUE, TRUE, 0);
    // A status bar of one pane, as the main window's looks.
    m_pStatusPanes = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    AfxStyleStatusPanes(m_pStatusPanes);
    m_pStatus = AfxNewMessagePaneLabel();
    gtk_box_pack_start(GTK_BOX(m_pStatusPanes), m_pStatus, TRUE, TRUE, 0);
    // From the bottom up: the status bar, then where the page comes from,
    // between the page and the status bar.
    gtk_box_pack_end(GTK_BOX(box), m_pStatusPanes, FALSE, FALSE, 0);
    gtk_box_pack_end(GTK_BOX(box), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE, 0);
    gtk_box_pack_end(GTK_BOX(box), m_securityLine.GetWidget(), FALSE, FALSE, 0);
    gtk_box_pack_end(GTK_BOX(box), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE, 0);
    UpdateStatus();
    gtk_container_add(GTK_CONTAINER(m_pWindow), box);
    gtk_widget_show_all(box);
    gtk_widget_grab_focus(GTK_WIDGET(m_pWebView));

    CViewWindow& self = *this;
    m_pView = std::make_unique<CBrowserView>(m_pWebView, self);
    g_signal_connect(GetWebContext(), "download-started", G_CALLBACK(OnDownloadStarted), this);
    m_pKeys = std::make_unique<CWindowKeys>(m_pWindow, CKeyPrecedence::window, KeyBindings());
    g_signal_connect(m_pWindow, "destroy", G_CALLBACK(OnDestroy), this);
    // The close box asks the page first (its beforeunload).
    g_signal_connect(m_pWindow, "delete-event", G_CALLBACK(OnDeleteEvent), this);
}

CPopupWindow::~CPopupWindow() {
    g_signal_handlers_disconnect_by_data(m_pWindow, this);
    g_signal_handlers_disconnect_by_data(GetWebContext(), this);
}

void CPopupWindow::SetCaption(std::string_view pageName) {
    CWinApp* pApp = AfxGetApp();
    const std::string caption =
        AfxComposeCaption(pageName, pApp ? pApp->m_pszAppName : std::string("Trelvane"));
    gtk_window_set_title(GTK_WINDOW(m_pWindow), caption.c_str());
}

void CPopupWindow::UpdateStatus() {
    gtk_label_set_text(GTK_LABEL(m_pStatus),
                       m_messagePane.Text(AfxLoadString(AFX_IDS_IDLEMESSAGE)).c_str());
}

void CPopupWindow::ShowStatus(const std::string& text) {
    if (text.empty())
        m_messagePane.Clear(CMessagePane::message);
    else
        m_messagePane.Set(CMessagePane::message, text);
    UpdateStatus();
}

void CPopupWindow::SetPaneText(CMessagePane::Source source, const std::string& text) {
    m_messagePane.Set(source, text);
    UpdateStatus();
}

void CPopupWindow::ClearPaneText(CMessagePane::Source source) {
    m_messagePane.Clear(source);
    UpdateStatus();
}

// A page without a title of its own is named by its address.
void CPopupWindow::OnDocumentComplete(const std::string&) {
    if (const std::string& name = m_pView->GetLocationName(); !name.empty())
        SetCaption(name);
}

// A new page has no title until its own arrives; the caption keeps the
// last name meanwhile.
void CPopupWindow::OnTitleChanged(const char* title) {
    if (*title)
        SetCaption(title);
}

void CPopupWindow::OnCommittedChanged() {
    m_securityLine.Show(m_pView->GetState());
}

// The page is ready: the window appears where and as large as its script
// asked, or as large as its opener.
void CPopupWindow::OnReadyToShow() {
    if (m_bDownloadOnly)
        return;
    GtkWindow* window = GTK_WINDOW(m_pWindow);
    GdkRectangle geometry{};
    webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(m_pWebView),
                                          &geometry);
    // For a link or a form the engine gives no size of the page's.
    if (m_bByScript && geometry.width > 0 && geometry.height > 0) {
        // The page asks for the size of its own area; the address line and
        // the status bar come on top.
        int nStatusHeight = 0;
        int nLineHeight = 0;
        gtk_widget_get_preferred_height(m_pStatusPanes, nullptr, &nStatusHeight);
        gtk_widget_get_preferred_height(m_securityLine.GetWidget(), nullptr, &nLineHeight);
        gtk_window_set_default_size(window, geometry.width,
                                    geometry.height + nLineHeight + nStatusHeight + 2);
    } else {
        gtk_window_set_default_size(window, m_nDefaultWidth, m_nDefaultHeight);
    }
    if (m_bByScript && (geometry.x != 0 || geometry.y != 0))
        gtk_window_move(window, geometry.x, geometry.y);
    gtk_widget_show(m_pWindow);
}

// The page closed itself (window.close()).
void CPopupWindow::OnPageClosed() {
    gtk_widget_destroy(m_pWindow);
}

void CPopupWindow::HoldDocument(const std::string& strUri, const std::string& strOrigin,
                                CStatusReport report) {
    m_bDocument = true;
    m_reportRefusal = std::move(report);
    // A data: address names no site: the document is the opener's page's.
    if (!strOrigin.empty() && g_ascii_strncasecmp(strUri.c_str(), "data:", 5) == 0)
        m_securityLine.NameDataDocuments("blob:" + strOrigin);
}

// A document window shows its document, and no page in its place; once it
// has shown it, its page goes on as any other.
CPopupWindow::CResponseVerdict CPopupWindow::OnResponse(WebKitResponsePolicyDecision* pDecision) {
    if (!m_bDocument || m_pView->GetState().HasCommitted())
        return CResponseVerdict::undecided;
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(pDecision);
    const char* type = response ? webkit_uri_response_get_mime_type(response) : nullptr;
    if (type && IsDocumentType(type))
        return CResponseVerdict::show;
    WebKitURIRequest* request = webkit_response_policy_decision_get_request(pDecision);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    g_debug("refused a document window for %s of type %s", uri ? uri : "", type ? type : "(none)");
    if (m_reportRefusal && m_opener.Get())
        RefuseAddress(uri ? uri : "", m_reportRefusal);
    // Not while the view is deciding: once it is done.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        +[](gpointer window) {
            gtk_widget_destroy(GTK_WIDGET(window));
            return G_SOURCE_REMOVE;
        },
        g_object_ref(m_pWindow), g_object_unref);
    return CResponseVerdict::refused;
}

// The close box and Ctrl+W ask the page first (its beforeunload).
void CPopupWindow::Close() {
    GtkWidget* window = m_pWindow;
    m_pView->ClosePageWindow([window] { gtk_widget_destroy(window); });
}

gboolean CPopupWindow::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<CPopupWindow*>(self)->Close();
    return TRUE;
}

void CPopupWindow::OnDestroy(GtkWidget*, gpointer self) {
    delete static_cast<CPopupWindow*>(self);
}

// A link that opened this window turned out to be a download: the file is
// saved as from the main window, and the window, which has no page to
// show, is hidden at once and goes when the download has ended (it would
// take the download with it if it went sooner).
void CPopupWindow::OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer self) {
    auto* pThis = static_cast<CPopupWindow*>(self);
    if (pThis->m_pView->GetState().HasCommitted() ||
        webkit_download_get_web_view(download) != pThis->m_pWebView)
        return;
    pThis->m_bDownloadOnly = true;
    gtk_widget_hide(pThis->m_pWindow);
    g_signal_connect_object(download, "finished", G_CALLBACK(gtk_widget_destroy), pThis->m_pWindow,
                            G_CONNECT_SWAPPED);
}

// The main window's undo and print keys (the engine binds cut, copy and
// paste itself), and Ctrl+W, which closes the window as its close box does.
// Escape stays with the page.
std::vector<CKeyBinding> CPopupWindow::KeyBindings() {
    return {
        {{{GDK_KEY_z, GDK_CONTROL_MASK}, {GDK_KEY_BackSpace, GDK_MOD1_MASK}},
         [this](const GdkEventKey*) {
             // A field of the window's keeps its own undo.
             GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(m_pWindow));
             if (focus && GTK_IS_EDITABLE(focus))
                 return false;
             webkit_web_view_execute_editing_command(m_pWebView, WEBKIT_EDITING_COMMAND_UNDO);
             return true;
         }},
        {{{GDK_KEY_p, GDK_CONTROL_MASK}},
         [this](const GdkEventKey*) {
             m_pView->PrintPage();
             return true;
         }},
        {{{GDK_KEY_w, GDK_CONTROL_MASK}},
         [this](const GdkEventKey*) {
             Close(); // may take this window
             return true;
         }},
    };
}

} // namespace browser
