// Pages of ours in place of pages that cannot be shown: a load that failed,
// a site whose certificate is not trusted, a web process that stopped. The
// address stays the failed one, so loading it again tries once more.
#pragma once

#include "framework/ui/weakwebview.h"
#include <string>
#include <webkit2/webkit2.h>

namespace browser {

class CLoadFaults {
public:
    CLoadFaults() = default;
    CLoadFaults(const CLoadFaults&) = delete;
    CLoadFaults& operator=(const CLoadFaults&) = delete;

    // Watches the view's loads from now on. Attach before connecting other
    // handlers of "load-changed", so they see the new load's number.
    void Attach(WebKitWebView* pWebView);

    // Goes up by one as each load starts.
    unsigned GetLoadGeneration() const { return m_nLoadGeneration; }
    // The load in progress or last finished failed, and a page of ours
    // replaced it: that load completes no document of its own.
    bool IsCurrentLoadReplaced() const { return m_nReplacedGeneration == m_nLoadGeneration; }

private:
    void ReplaceFailedLoad(const std::string& page, const char* uri);

    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent loadEvent, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error,
                                 gpointer self);
    static gboolean OnLoadFailedWithTlsErrors(WebKitWebView*, const char* uri, GTlsCertificate*,
                                              GTlsCertificateFlags, gpointer self);
    static void OnWebProcessTerminated(WebKitWebView* webView,
                                       WebKitWebProcessTerminationReason reason, gpointer);

    CWeakWebView m_webView;
    unsigned m_nLoadGeneration = 0;
    unsigned m_nReplacedGeneration = 0; // the last failed load replaced by a page of ours
};

} // namespace browser
