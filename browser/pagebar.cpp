#include "browser/pagebar.h"

namespace browser {

CPageBar::~CPageBar() {
    if (m_pBar)
        g_signal_handlers_disconnect_by_data(m_pBar.get(), this);
}

namespace {

GtkWidget* NewRow() {
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    g_object_set(row, "margin", 4, nullptr);
    return row;
}

} // namespace

bool CPageBar::Make(GtkWidget* pView, GtkWidget* pEntry, std::function<void()> onClosed) {
    if (!GTK_IS_BOX(gtk_widget_get_parent(pView))) {
        // No bar holds the entry: it goes.
        CGObjectPtr<GtkWidget> dropped(GTK_WIDGET(g_object_ref_sink(pEntry)));
        return false;
    }
    m_pView = pView;
    m_pEntry = pEntry;
    m_onClosed = std::move(onClosed);
    m_pRow = NewRow();
    GtkWidget* bar = nullptr;
    if (m_kind == CKind::search) {
        bar = gtk_search_bar_new();
        // It opens and closes at once, as the rest of the window does.
        if (GtkWidget* revealer = gtk_bin_get_child(GTK_BIN(bar)); GTK_IS_REVEALER(revealer))
            gtk_revealer_set_transition_type(GTK_REVEALER(revealer),
                                             GTK_REVEALER_TRANSITION_TYPE_NONE);
        gtk_container_add(GTK_CONTAINER(bar), m_pRow);
        gtk_search_bar_connect_entry(GTK_SEARCH_BAR(bar), GTK_ENTRY(pEntry));
        g_signal_connect(bar, "notify::search-mode-enabled", G_CALLBACK(OnSearchModeChanged), this);
    } else {
        // Hidden until it opens.
        bar = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        GtkWidget* separator = gtk_separator_new(GTK_ORIENTATION_HORIZONTAL);
        gtk_box_pack_start(GTK_BOX(bar), separator, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(bar), m_pRow, FALSE, FALSE, 0);
        gtk_widget_show(separator);
    }
    m_pBar.reset(GTK_WIDGET(g_object_ref_sink(bar)));
    PlaceBelowPage(pView, bar);
    if (m_kind == CKind::search)
        gtk_widget_show_all(bar);
    return true;
}

void CPageBar::AddBelowRow(GtkWidget* pWidget) {
    if (m_pBar && m_kind == CKind::fullWidth)
        gtk_box_pack_start(GTK_BOX(m_pBar.get()), pWidget, FALSE, FALSE, 0);
}

void CPageBar::Open() {
    if (!m_pBar)
        return;
    if (m_kind == CKind::search) {
        gtk_search_bar_set_search_mode(GTK_SEARCH_BAR(m_pBar.get()), TRUE);
    } else {
        gtk_widget_show(m_pBar.get());
    }
    gtk_widget_grab_focus(m_pEntry);
}

void CPageBar::Close() {
    if (!IsOpen())
        return;
    if (m_kind == CKind::search) {
        gtk_search_bar_set_search_mode(GTK_SEARCH_BAR(m_pBar.get()), FALSE);
        return; // told in OnSearchModeChanged
    }
    gtk_widget_hide(m_pBar.get());
    Closed();
}

bool CPageBar::IsOpen() const {
    if (!m_pBar)
        return false;
    return m_kind == CKind::search ? gtk_search_bar_get_search_mode(GTK_SEARCH_BAR(m_pBar.get()))
                                   : gtk_widget_get_visible(m_pBar.get());
}

bool CPageBar::HasFocus() const {
    if (!IsOpen())
        return false;
    GtkWidget* toplevel = gtk_widget_get_toplevel(m_pBar.get());
    GtkWidget* focus =
        GTK_IS_WINDOW(toplevel) ? gtk_window_get_focus(GTK_WINDOW(toplevel)) : nullptr;
    return focus && gtk_widget_is_ancestor(focus, m_pBar.get());
}

// However it closed: the page has the focus again.
void CPageBar::Closed() {
    if (m_onClosed)
        m_onClosed();
    gtk_widget_grab_focus(m_pView);
}

void CPageBar::OnSearchModeChanged(GObject* bar, GParamSpec*, gpointer self) {
    if (!gtk_search_bar_get_search_mode(GTK_SEARCH_BAR(bar)))
        static_cast<CPageBar*>(self)->Closed();
}

bool PlaceBelowPage(GtkWidget* pView, GtkWidget* pBar) {
    GtkWidget* box = gtk_widget_get_parent(pView);
    if (!GTK_IS_BOX(box))
        return false;
    gtk_box_pack_start(GTK_BOX(box), pBar, FALSE, FALSE, 0);
    int nPosition = 0;
    gtk_container_child_get(GTK_CONTAINER(box), pView, "position", &nPosition, nullptr);
    gtk_box_reorder_child(GTK_BOX(box), pBar, nPosition + 1);
    return true;
}

GtkWidget* NewBarCloseButton(const char* pszName) {
    GtkWidget* close = gtk_button_new_from_icon_name("window-close-symbolic", GTK_ICON_SIZE_MENU);
    gtk_button_set_relief(GTK_BUTTON(close), GTK_RELIEF_NONE);
    gtk_widget_set_tooltip_text(close, pszName);
    atk_object_set_name(gtk_widget_get_accessible(close), pszName);
    return close;
}

} // namespace browser
