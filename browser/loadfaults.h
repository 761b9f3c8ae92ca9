// Pages of ours in place of pages that cannot be shown: a load that failed,
// a site whose certificate is not trusted, a web process that stopped. The
// address stays the failed one, so loading it again tries once more. The
// load a page of ours replaced is marked in the view's state, and
// completes no document of its own.
#pragma once

#include "browser/pagestate.h"

#include <string>
#include <webkit2/webkit2.h>

namespace browser {

class CLoadFaults {
public:
    explicit CLoadFaults(CPageState& state) : m_state(state) {}
    CLoadFaults(const CLoadFaults&) = delete;
    CLoadFaults& operator=(const CLoadFaults&) = delete;

    // The view's "load-failed", "load-failed-with-tls-errors" and
    // "web-process-terminated": true when the failure is taken care of.
    bool OnLoadFailed(const char* uri, GError* error);
    bool OnLoadFailedWithTlsErrors(const char* uri);
    // uri: the page's address when its process ended.
    void OnWebProcessTerminated(WebKitWebProcessTerminationReason reason, const std::string& uri);

private:
    void ReplaceFailedLoad(const std::string& page, const char* uri);

    CPageState& m_state;
};

} // namespace browser
