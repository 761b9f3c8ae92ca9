#include "browser/pagestate.h"

namespace browser {

CPageState::CPageState(WebKitWebView* pWebView, gpointer pOwner, CStatusReport report)
    : m_report(std::move(report)) {
    m_webView.Attach(pWebView, pOwner);
    if (!m_report)
        m_report = [](const std::string&) {};
}

bool CPageState::OnLoadChanged(WebKitLoadEvent loadEvent) {
    switch (loadEvent) {
    case WEBKIT_LOAD_STARTED:
        ++m_nLoadGeneration;
        m_bProvisional = true;
        return false;
    case WEBKIT_LOAD_REDIRECTED:
        m_bProvisional = true;
        return false;
    case WEBKIT_LOAD_COMMITTED: {
        m_bProvisional = false;
        m_bHasCommitted = true;
        // Our page in place of a site whose certificate was refused stands
        // at that site's address.
        const char* uri = GetWebView() ? webkit_web_view_get_uri(GetWebView()) : nullptr;
        m_bUntrustedDocument = !m_strUntrustedUri.empty() && uri && m_strUntrustedUri == uri;
        m_strUntrustedUri.clear();
        return UpdateCommitted();
    }
    case WEBKIT_LOAD_FINISHED:
        // A load given up before it committed leaves the page that was
        // there, and the view names that page's address again; a page that
        // changed its address while it loaded has its last one.
        m_bProvisional = false;
        return UpdateCommitted();
    }
    return false;
}

// The page changed its address without a load (a fragment, the history
// API). The view names a new load's address before it has committed too:
// that one waits for the load.
bool CPageState::OnUriChanged() {
    WebKitWebView* pWebView = GetWebView();
    if (m_bProvisional || !pWebView || webkit_web_view_is_loading(pWebView))
        return false;
    return UpdateCommitted();
}

// The view's address and certificate as they stand now, which the caller
// knows the view has committed to.
bool CPageState::UpdateCommitted() {
    WebKitWebView* pWebView = GetWebView();
    if (!pWebView)
        return false;
    const char* uri = webkit_web_view_get_uri(pWebView);
    if (!uri || !*uri)
        uri = "about:blank";
    GTlsCertificate* certificate = nullptr;
    GTlsCertificateFlags errors = G_TLS_CERTIFICATE_NO_FLAGS;
    const bool bHasTlsInfo = webkit_web_view_get_tls_info(pWebView, &certificate, &errors);
    const bool bUntrusted = errors != G_TLS_CERTIFICATE_NO_FLAGS || m_bUntrustedDocument;
    const CPageSecurity security =
        ClassifyPageSecurity(uri, bHasTlsInfo && certificate, bUntrusted);
    if (m_strCommittedUri == uri && m_security == security)
        return false;
    m_strCommittedUri = uri;
    m_security = security;
    return true;
}

} // namespace browser
