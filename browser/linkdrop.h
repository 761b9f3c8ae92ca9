// Links dragged from another program onto a page: the engine opens a link
// (text/uri-list) in the page's view, and puts text dropped on a field in
// the field. Under the address bar's rules (rules/typedaddress.h), a drop
// of any scheme but http, https and about:blank (script, local files,
// inline documents, other programs' schemes) is refused with the links'
// status message before the engine sees it: it would run a script address
// in the page and open a local file. Files cannot be dropped on a page's
// upload area for the same reason; its file chooser takes them.
#pragma once

#include "browser/linkpolicy.h"

#include <webkit2/webkit2.h>

namespace browser {

void EnableLinkDrops(WebKitWebView* pWebView, CStatusReport report);

} // namespace browser
