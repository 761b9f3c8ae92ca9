/*
 * Offers to bring back the windows of an earlier session through an info bar above the main
 * window's page. The first load event that finds a view takes the left session into m_left, and a
 * bar appears if it holds anything. The answer either restores those windows or drops them, and
 * both ways empty m_left and destroy the bar.
 */
#include "browser/restorebar.h"

#include "browser/popupwindow.h"

#include <memory>

namespace browser {

namespace {
enum { kResponseRestore = 1, kResponseIgnore = 2 };
} // namespace

// The box owns the bar, which can outlive this object, so its handlers must not keep the pointer.
CRestoreOffer::~CRestoreOffer() {
    if (m_pBar)
        g_signal_handlers_disconnect_by_data(m_pBar, this);
}

// Outside the main window m_bAsked starts true, so OnLoadChanged returns before taking the
// session.
CRestoreOffer::CRestoreOffer(const CPageState& state, bool bMainWindow, CLeavePage fnLeavePage)
    : m_state(state), m_fnLeavePage(std::move(fnLeavePage)), m_bAsked(!bMainWindow) {}

void CRestoreOffer::OnLoadChanged(WebKitLoadEvent) {
    if (m_bAsked || !m_state.GetWebView())
        return;
    m_bAsked = true;
    m_left = TakeLeftSession();
    if (!m_left.empty())
        ShowBar();
}

void CRestoreOffer::ShowBar() {
    GtkWidget* view = GTK_WIDGET(m_state.GetWebView());
    GtkWidget* box = gtk_widget_get_parent(view);
    if (!GTK_IS_BOX(box))
        return;
    m_pBar = gtk_info_bar_new_with_buttons("恢复页面", kResponseRestore, "忽略", kResponseIgnore,
                                           nullptr);
    GtkInfoBar* bar = GTK_INFO_BAR(m_pBar);
    gtk_info_bar_set_message_type(bar, GTK_MESSAGE_QUESTION);
    gtk_info_bar_set_default_response(bar, kResponseRestore);
    GtkWidget* text = gtk_label_new("Trelvane 上次没有正常关闭。");
    gtk_label_set_xalign(GTK_LABEL(text), 0);
    gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(bar)), text);
    g_signal_connect(m_pBar, "response", G_CALLBACK(OnResponse), this);
    g_signal_connect(m_pBar, "destroy", G_CALLBACK(OnBarDestroy), this);
    // Right above the page.
    int nPosition = 0;
    // Packing appends the bar; the reorder then gives it the view's old place: a view at 1 moves
    // to 2.
    gtk_container_child_get(GTK_CONTAINER(box), view, "position", &nPosition, nullptr);
    gtk_box_pack_start(GTK_BOX(box), m_pBar, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(box), m_pBar, nPosition);
    gtk_widget_show_all(m_pBar);
}

// The main window's page and list as they were, and every pop-up in a
// window of its own, related to no page of this run.
void CRestoreOffer::Restore() {
    WebKitWebView* pWebView = m_state.GetWebView();
    if (!pWebView)
        return;
    std::vector<CLeftWindow> left = std::move(m_left);
    for (CLeftWindow& window : left) {
        if (window.bPopup) {
            CPopupWindow::OpenSession(window.state.get());
            continue;
        }
        // The closure shares the state, which stays alive if m_fnLeavePage runs it after this loop
        // has ended.
        auto pState = std::make_shared<CSessionStatePtr>(std::move(window.state));
        m_fnLeavePage([pWebView, pState] { RestoreSessionState(pWebView, pState->get()); });
    }
    // The user goes on in the main window.
    if (GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(pWebView)); GTK_IS_WINDOW(top))
        gtk_window_present(GTK_WINDOW(top));
}

void CRestoreOffer::CloseBar() {
    if (m_pBar)
        gtk_widget_destroy(m_pBar);
}

// Any response other than kResponseRestore discards the session.
void CRestoreOffer::OnResponse(GtkInfoBar*, gint nResponse, gpointer self) {
    auto* pThis = static_cast<CRestoreOffer*>(self);
    if (nResponse == kResponseRestore)
        pThis->Restore();
    pThis->m_left.clear();
    pThis->CloseBar();
}

// Runs for CloseBar and when the window takes the bar down, so m_pBar never dangles.
void CRestoreOffer::OnBarDestroy(GtkWidget*, gpointer self) {
    static_cast<CRestoreOffer*>(self)->m_pBar = nullptr;
}

} // namespace browser
