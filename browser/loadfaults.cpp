#include "browser/loadfaults.h"

#include "browser/errorpages.h"

#include "framework/core/trace.h"

#include <string>

namespace browser {

void CLoadFaults::Attach(WebKitWebView* pWebView) {
    m_webView.Attach(pWebView, this);
    g_signal_connect(pWebView, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(pWebView, "load-failed", G_CALLBACK(OnLoadFailed), this);
    g_signal_connect(pWebView, "load-failed-with-tls-errors", G_CALLBACK(OnLoadFailedWithTlsErrors),
                     this);
    g_signal_connect(pWebView, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), this);
}

void CLoadFaults::ReplaceFailedLoad(const std::string& page, const char* uri) {
    m_nReplacedGeneration = m_nLoadGeneration;
    TRACE("load %u: our page in place of %s", m_nLoadGeneration, uri ? uri : "");
    webkit_web_view_load_alternate_html(m_webView.Get(), page.c_str(), uri, nullptr);
}

void CLoadFaults::OnLoadChanged(WebKitWebView*, WebKitLoadEvent loadEvent, gpointer self) {
    if (loadEvent == WEBKIT_LOAD_STARTED)
        ++static_cast<CLoadFaults*>(self)->m_nLoadGeneration;
}

// A page that cannot be loaded is replaced by a page that says why.
gboolean CLoadFaults::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error,
                                   gpointer self) {
    auto* pThis = static_cast<CLoadFaults*>(self);
    // Replaced already (an untrusted certificate, say).
    if (pThis->IsCurrentLoadReplaced())
        return TRUE;
    TRACE("load %u failed: %s %d, %s", pThis->m_nLoadGeneration,
          error ? g_quark_to_string(error->domain) : "", error ? error->code : 0,
          error ? error->message : "");
    // A load given up for another one (or stopped), or handed elsewhere, is
    // no failure. Any other error is one, as the engine itself counts them,
    // a connection the network cut short included: the engine sometimes
    // ends the handshake of a certificate it refused that way, without
    // naming the certificate, and the page then says the address could not
    // be opened.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR,
                        WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
        g_error_matches(error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD))
        return FALSE;
    pThis->ReplaceFailedLoad(LoadFailedPage(uri ? uri : "", error ? error->message : ""), uri);
    return TRUE;
}

gboolean CLoadFaults::OnLoadFailedWithTlsErrors(WebKitWebView*, const char* uri, GTlsCertificate*,
                                                GTlsCertificateFlags, gpointer self) {
    static_cast<CLoadFaults*>(self)->ReplaceFailedLoad(UntrustedCertificatePage(uri ? uri : ""),
                                                       uri);
    return TRUE;
}

// The page's web process has gone (it crashed, or used too much memory):
// the view says so.
void CLoadFaults::OnWebProcessTerminated(WebKitWebView* webView,
                                         WebKitWebProcessTerminationReason reason, gpointer) {
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
        return;
    const char* uri = webkit_web_view_get_uri(webView);
    const std::string page =
        ProcessStoppedPage(uri ? uri : "", reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT);
    webkit_web_view_load_alternate_html(webView, page.c_str(), uri ? uri : "about:blank", nullptr);
}

} // namespace browser
