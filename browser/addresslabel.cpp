#include "browser/addresslabel.h"

#include "browser/widgetmonitor.h"

#include <libsoup/soup.h>

namespace browser {

namespace {

// The known registrable domain of a host name: libsoup's public-suffix
// list, as the engine's own cookie rules use it. The list names no site
// for a top-level domain it does not have (".test"), for an address and
// for a public suffix itself.
std::string KnownSiteOf(std::string_view hostName) {
    const std::string strHost(hostName);
    const char* site = soup_tld_get_base_domain(strHost.c_str(), nullptr);
    return site ? site : "";
}

// The work area of the screen the widget is on, or would be.
GdkRectangle WorkArea(GtkWidget* widget) {
    GdkRectangle area{0, 0, 1024, 768};
    if (GdkMonitor* monitor = MonitorOf(widget))
        gdk_monitor_get_workarea(monitor, &area);
    return area;
}

int MaxWidth(GtkWidget* widget) {
    return WorkArea(widget).width * 3 / 4;
}

} // namespace

CShownAddress SplitShownAddress(std::string_view uri) {
    return SplitShownAddress(uri, KnownSiteOf);
}

std::string ShownAddressMarkup(const CShownAddress& address) {
    const std::string strHost = address.Host();
    CGCharPtr markup(strHost.empty()
                         ? g_markup_printf_escaped("%s", address.strPrefix.c_str())
                         : g_markup_printf_escaped("%s<b>%s</b>%s", address.strPrefix.c_str(),
                                                   strHost.c_str(), address.strRest.c_str()));
    return markup.get();
}

CAddressLabel::CAddressLabel() {
    GtkWidget* label = gtk_label_new(nullptr);
    m_pLabel.reset(GTK_WIDGET(g_object_ref_sink(label)));
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_single_line_mode(GTK_LABEL(label), TRUE);
    // The text is fitted to the room by hand; the ellipsis only keeps the
    // label from asking for the width of all of it meanwhile.
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    gtk_widget_set_hexpand(label, TRUE);
    g_signal_connect(label, "size-allocate", G_CALLBACK(OnSizeAllocate), this);
}

CAddressLabel::~CAddressLabel() {
    g_signal_handlers_disconnect_by_data(m_pLabel.get(), this);
}

void CAddressLabel::SetAddress(std::string_view uri) {
    m_address = SplitShownAddress(uri);
    GtkWidget* label = m_pLabel.get();
    // As wide as the site needs, within the screen.
    CGObjectPtr<PangoLayout> layout(gtk_widget_create_pango_layout(label, nullptr));
    const std::string strNarrowest = ShownAddressMarkup(NarrowestShownAddress(m_address));
    pango_layout_set_markup(layout.get(), strNarrowest.c_str(), -1);
    int nNarrowest = 0;
    pango_layout_get_pixel_size(layout.get(), &nNarrowest, nullptr);
    const int nMax = MaxWidth(label);
    gtk_widget_set_size_request(label, std::min(nNarrowest, nMax), -1);
    Fit(m_nWidth >= 0 ? m_nWidth : nMax);
}

void CAddressLabel::Fit(int nWidth) {
    GtkWidget* label = m_pLabel.get();
    CGObjectPtr<PangoLayout> layout(gtk_widget_create_pango_layout(label, nullptr));
    const auto width = [&layout](const CShownAddress& shown) {
        pango_layout_set_markup(layout.get(), ShownAddressMarkup(shown).c_str(), -1);
        int nWidth = 0;
        pango_layout_get_pixel_size(layout.get(), &nWidth, nullptr);
        return nWidth;
    };
    std::string strMarkup = ShownAddressMarkup(FitShownAddress(m_address, nWidth, width));
    if (strMarkup != m_strMarkup) {
        m_strMarkup = std::move(strMarkup);
        gtk_label_set_markup(GTK_LABEL(label), m_strMarkup.c_str());
    }
}

void CAddressLabel::OnSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self) {
    auto* pThis = static_cast<CAddressLabel*>(self);
    if (allocation->width == pThis->m_nWidth)
        return;
    pThis->m_nWidth = allocation->width;
    pThis->Fit(allocation->width);
}

} // namespace browser
