#include "browser/securityline.h"

namespace browser {

namespace {

GtkWidget* AddressLabel(GtkWidget* box, bool bEllipsize) {
    GtkWidget* label = gtk_label_new(nullptr);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_single_line_mode(GTK_LABEL(label), TRUE);
    if (bEllipsize) {
        // Only the path gives way when the window is narrow.
        gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
        gtk_label_set_width_chars(GTK_LABEL(label), 1);
        gtk_widget_set_hexpand(label, TRUE);
    }
    gtk_box_pack_start(GTK_BOX(box), label, bEllipsize, bEllipsize, 0);
    return label;
}

const char* IconName(CPageSecurity security) {
    switch (security) {
    case CPageSecurity::secure:
        return "channel-secure-symbolic";
    case CPageSecurity::certificateError:
        return "dialog-warning-symbolic";
    case CPageSecurity::insecure:
        break;
    }
    return "channel-insecure-symbolic";
}

constexpr char kUntrustedUriKey[] = "trelvane-untrusted-uri";

// The engine refused a site's certificate: the view remembers the address,
// for the page that will stand in its place. A hook sees it whatever
// handler of the view's takes the signal first and stops it there.
gboolean OnLoadFailedWithTlsErrorsEmission(GSignalInvocationHint*, guint nParams,
                                           const GValue* params, gpointer) {
    if (nParams > 1) {
        const char* uri = g_value_get_string(&params[1]);
        g_object_set_data_full(G_OBJECT(g_value_get_object(&params[0])), kUntrustedUriKey,
                               g_strdup(uri ? uri : ""), g_free);
    }
    return TRUE;
}

// Takes the address the view last found untrusted, if any.
std::string TakeUntrustedUri(WebKitWebView* pWebView) {
    const char* uri =
        static_cast<const char*>(g_object_get_data(G_OBJECT(pWebView), kUntrustedUriKey));
    std::string strUri(uri ? uri : "");
    g_object_set_data(G_OBJECT(pWebView), kUntrustedUriKey, nullptr);
    return strUri;
}

} // namespace

CSecurityLine::CSecurityLine(Content content) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    m_pBox.reset(GTK_WIDGET(g_object_ref_sink(box)));
    gtk_widget_set_margin_start(box, 4);
    gtk_widget_set_margin_end(box, 4);
    gtk_widget_set_margin_top(box, 2);
    gtk_widget_set_margin_bottom(box, 2);
    m_pIcon = gtk_image_new();
    gtk_widget_set_margin_end(m_pIcon, 4);
    gtk_box_pack_start(GTK_BOX(box), m_pIcon, FALSE, FALSE, 0);
    m_pState = gtk_label_new(nullptr);
    gtk_widget_set_margin_end(m_pState, 8);
    gtk_box_pack_start(GTK_BOX(box), m_pState, FALSE, FALSE, 0);
    if (content == signAndAddress) {
        m_pPrefix = AddressLabel(box, false);
        m_pHost = AddressLabel(box, false);
        m_pRest = AddressLabel(box, true);
    }
    gtk_widget_show_all(box);
    // Nothing is committed yet: an empty page of no site.
    Show("about:blank", CPageSecurity::insecure);
}

CSecurityLine::~CSecurityLine() = default;

void CSecurityLine::Attach(WebKitWebView* pWebView) {
    m_webView.Attach(pWebView, this);
    g_signal_connect(pWebView, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(pWebView, "notify::uri", G_CALLBACK(OnUriChanged), this);
    static const gulong s_nHook = g_signal_add_emission_hook(
        g_signal_lookup("load-failed-with-tls-errors", WEBKIT_TYPE_WEB_VIEW), 0,
        OnLoadFailedWithTlsErrorsEmission, nullptr, nullptr);
    (void)s_nHook;
}

// The view's address and certificate as it stands now, which the caller
// knows the view has committed to.
void CSecurityLine::ShowCommitted() {
    WebKitWebView* pWebView = m_webView.Get();
    if (!pWebView)
        return;
    const char* uri = webkit_web_view_get_uri(pWebView);
    if (!uri || !*uri)
        uri = "about:blank";
    GTlsCertificate* certificate = nullptr;
    GTlsCertificateFlags errors = G_TLS_CERTIFICATE_NO_FLAGS;
    const bool bHasTlsInfo = webkit_web_view_get_tls_info(pWebView, &certificate, &errors);
    const bool bUntrusted = errors != G_TLS_CERTIFICATE_NO_FLAGS || m_bUntrustedDocument;
    Show(uri, ClassifyPageSecurity(uri, bHasTlsInfo && certificate, bUntrusted));
}

void CSecurityLine::Show(const char* uri, CPageSecurity security) {
    const char* text = PageSecurityText(security);
    gtk_image_set_from_icon_name(GTK_IMAGE(m_pIcon), IconName(security), GTK_ICON_SIZE_MENU);
    if (AtkObject* accessible = gtk_widget_get_accessible(m_pIcon))
        atk_object_set_name(accessible, text);
    gtk_widget_set_tooltip_text(m_pIcon, text);
    // The lock says it alone; the other states are spelled out too.
    gtk_label_set_text(GTK_LABEL(m_pState), security == CPageSecurity::secure ? "" : text);
    gtk_widget_set_visible(m_pState, security != CPageSecurity::secure);

    const CAddressParts parts = SplitAddress(uri);
    gtk_widget_set_tooltip_text(m_pBox.get(), parts.Whole().c_str());
    if (!m_pPrefix)
        return;
    gtk_label_set_text(GTK_LABEL(m_pPrefix), parts.strPrefix.c_str());
    CGCharPtr host(g_markup_printf_escaped("<b>%s</b>", parts.strHost.c_str()));
    gtk_label_set_markup(GTK_LABEL(m_pHost), host.get());
    gtk_widget_set_visible(m_pHost, !parts.strHost.empty());
    gtk_label_set_text(GTK_LABEL(m_pRest), parts.strRest.c_str());
}

void CSecurityLine::OnLoadChanged(WebKitWebView*, WebKitLoadEvent loadEvent, gpointer self) {
    auto* pThis = static_cast<CSecurityLine*>(self);
    switch (loadEvent) {
    case WEBKIT_LOAD_STARTED:
    case WEBKIT_LOAD_REDIRECTED:
        // The address the view now names is only asked for.
        pThis->m_bProvisional = true;
        break;
    case WEBKIT_LOAD_COMMITTED: {
        pThis->m_bProvisional = false;
        // Our page in place of a site whose certificate was refused stands
        // at that site's address.
        WebKitWebView* pWebView = pThis->m_webView.Get();
        const char* uri = webkit_web_view_get_uri(pWebView);
        const std::string strUntrustedUri = TakeUntrustedUri(pWebView);
        pThis->m_bUntrustedDocument = !strUntrustedUri.empty() && uri && strUntrustedUri == uri;
        pThis->ShowCommitted();
        break;
    }
    case WEBKIT_LOAD_FINISHED:
        // A load given up before it committed leaves the page that was
        // there, and the view names that page's address again; a page that
        // changed its address while it loaded has its last one.
        pThis->m_bProvisional = false;
        pThis->ShowCommitted();
        break;
    }
}

// The page changed its address without a load (a fragment, the history
// API). The view names a new load's address before it has committed too:
// that one waits for the load.
void CSecurityLine::OnUriChanged(WebKitWebView* webView, GParamSpec*, gpointer self) {
    auto* pThis = static_cast<CSecurityLine*>(self);
    if (!pThis->m_bProvisional && !webkit_web_view_is_loading(webView))
        pThis->ShowCommitted();
}

} // namespace browser
