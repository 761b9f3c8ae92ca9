// A site's request for a user name and password (HTTP basic or digest
// authentication) as the browser's own Chinese dialog, naming the host and
// the realm the request is for. It runs without a nested main loop over the
// page's window; cancelling it cancels the request. Passwords are never
// stored.
#pragma once

#include <webkit2/webkit2.h>

namespace browser {

// The view's "authenticate": true when the request is taken.
bool AskForLogIn(WebKitWebView* pWebView, WebKitAuthenticationRequest* pRequest);

} // namespace browser
