#include "browser/loadfaults.h"

#include "browser/errorpages.h"
#include "browser/memorywatch.h"

#include "framework/core/trace.h"

#include <string>

namespace browser {

void CLoadFaults::ReplaceFailedLoad(const std::string& page, const char* uri) {
    m_state.MarkCurrentLoadReplaced();
    TRACE("load %u: our page in place of %s", m_state.GetLoadGeneration(), uri ? uri : "");
    m_state.MarkNextLoadOwnPage();
    if (WebKitWebView* pWebView = m_state.GetWebView())
        webkit_web_view_load_alternate_html(pWebView, page.c_str(), uri, nullptr);
}

// A page that cannot be loaded is replaced by a page that says why.
bool CLoadFaults::OnLoadFailed(const char* uri, GError* error) {
    // Replaced already (an untrusted certificate, say).
    if (m_state.IsCurrentLoadReplaced())
        return true;
    TRACE("load %u failed: %s %d, %s", m_state.GetLoadGeneration(),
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
        return false;
    ReplaceFailedLoad(LoadFailedPage(uri ? uri : "", error ? error->message : ""), uri);
    return true;
}

bool CLoadFaults::OnLoadFailedWithTlsErrors(const char* uri) {
    ReplaceFailedLoad(UntrustedCertificatePage(uri ? uri : ""), uri);
    return true;
}

// The page's web process has gone (it crashed, or used too much memory):
// the view says so.
void CLoadFaults::OnWebProcessTerminated(WebKitWebProcessTerminationReason reason,
                                         const std::string& uri) {
    WebKitWebView* pWebView = m_state.GetWebView();
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || !pWebView)
        return;
    // The memory watch ends a process with a signal, which the engine
    // reports as a crash.
    const bool bOutOfMemory =
        reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ||
        (reason == WEBKIT_WEB_PROCESS_CRASHED && WasWebProcessEndedForMemory());
    const std::string page = ProcessStoppedPage(uri, bOutOfMemory);
    m_state.MarkNextLoadOwnPage();
    webkit_web_view_load_alternate_html(pWebView, page.c_str(),
                                        uri.empty() ? "about:blank" : uri.c_str(), nullptr);
}

} // namespace browser
