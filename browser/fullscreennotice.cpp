#include "browser/fullscreennotice.h"

#include "browser/addresslabel.h"
#include "browser/widgetmonitor.h"

namespace browser {

namespace {

constexpr char kLeaveText[] = " 已全屏显示，按 Esc 键退出";

constexpr char kNoticeStyle[] = "window.trelvane-fullscreen-notice {"
                                " background-color: rgba(30, 30, 30, 0.92); }"
                                "window.trelvane-fullscreen-notice label {"
                                " color: #ffffff; font-size: 14pt; padding: 12px 24px; }";

// The geometry of the screen WINDOW is on.
GdkRectangle ScreenOf(GtkWidget* window) {
    GdkRectangle area{0, 0, 1024, 768};
    if (GdkMonitor* monitor = MonitorOf(window))
        gdk_monitor_get_geometry(monitor, &area);
    return area;
}

} // namespace

CFullscreenNotice::~CFullscreenNotice() {
    Hide();
    WatchWindow(nullptr);
    if (m_pNotice)
        gtk_widget_destroy(m_pNotice);
}

void CFullscreenNotice::WatchWindow(GtkWidget* window) {
    if (window == m_pOver)
        return;
    if (m_pOver) {
        g_signal_handlers_disconnect_by_data(m_pOver, this);
        g_object_remove_weak_pointer(G_OBJECT(m_pOver), reinterpret_cast<gpointer*>(&m_pOver));
    }
    m_pOver = window;
    if (!m_pOver)
        return;
    g_object_add_weak_pointer(G_OBJECT(m_pOver), reinterpret_cast<gpointer*>(&m_pOver));
    g_signal_connect(m_pOver, "window-state-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* event, gpointer self) {
                         if ((event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) &&
                             (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN))
                             static_cast<CFullscreenNotice*>(self)->Raise();
                         return FALSE;
                     }),
                     this);
}

void CFullscreenNotice::Show(GtkWidget* window, const char* uri) {
    if (!m_pNotice) {
        m_pNotice = gtk_window_new(GTK_WINDOW_POPUP);
        gtk_window_set_type_hint(GTK_WINDOW(m_pNotice), GDK_WINDOW_TYPE_HINT_NOTIFICATION);
        gtk_style_context_add_class(gtk_widget_get_style_context(m_pNotice),
                                    "trelvane-fullscreen-notice");
        CGObjectPtr<GtkCssProvider> css(gtk_css_provider_new());
        gtk_css_provider_load_from_data(css.get(), kNoticeStyle, -1, nullptr);
        m_pLabel = gtk_label_new(nullptr);
        for (GtkWidget* widget : {m_pNotice, m_pLabel})
            gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                           GTK_STYLE_PROVIDER(css.get()),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        gtk_container_add(GTK_CONTAINER(m_pNotice), m_pLabel);
        gtk_widget_show(m_pLabel);
    }
    if (window != m_pOver) {
        WatchWindow(window);
        gtk_window_set_transient_for(GTK_WINDOW(m_pNotice), GTK_WINDOW(window));
    }

    // The site by its host, as the address line shows it: a host too long
    // for half the screen gives way from its left, never its site.
    CShownAddress shown = SplitShownAddress(uri ? uri : "about:blank");
    if (!shown.strSite.empty()) {
        shown.strPrefix.clear();
        shown.strRest.clear();
    }
    CGObjectPtr<PangoLayout> layout(gtk_widget_create_pango_layout(m_pLabel, nullptr));
    const auto width = [&layout](const CShownAddress& address) {
        pango_layout_set_markup(layout.get(), ShownAddressMarkup(address).c_str(), -1);
        int nWidth = 0;
        pango_layout_get_pixel_size(layout.get(), &nWidth, nullptr);
        return nWidth;
    };
    shown = FitShownAddress(shown, ScreenOf(window).width / 2, width);
    CGCharPtr leave(g_markup_escape_text(kLeaveText, -1));
    const std::string strMarkup = ShownAddressMarkup(shown) + leave.get();
    gtk_label_set_markup(GTK_LABEL(m_pLabel), strMarkup.c_str());

    Place();
    gtk_widget_show(m_pNotice);
    Raise();
    if (m_nTimer)
        g_source_remove(m_nTimer);
    m_nTimer = g_timeout_add_seconds(
        kSeconds,
        +[](gpointer self) {
            auto* pThis = static_cast<CFullscreenNotice*>(self);
            pThis->m_nTimer = 0;
            pThis->Hide();
            return G_SOURCE_REMOVE;
        },
        this);
}

void CFullscreenNotice::Hide() {
    if (m_nTimer) {
        g_source_remove(m_nTimer);
        m_nTimer = 0;
    }
    if (m_pNotice)
        gtk_widget_hide(m_pNotice);
}

void CFullscreenNotice::Raise() {
    if (!m_pNotice || !gtk_widget_get_visible(m_pNotice))
        return;
    Place();
    if (GdkWindow* gdkWindow = gtk_widget_get_window(m_pNotice))
        gdk_window_raise(gdkWindow);
}

// At the top of the screen, in the middle.
void CFullscreenNotice::Place() {
    if (!m_pOver)
        return;
    const GdkRectangle screen = ScreenOf(m_pOver);
    GtkRequisition size{};
    gtk_widget_get_preferred_size(m_pNotice, nullptr, &size);
    gtk_window_move(GTK_WINDOW(m_pNotice), screen.x + (screen.width - size.width) / 2,
                    screen.y + 24);
}

} // namespace browser
