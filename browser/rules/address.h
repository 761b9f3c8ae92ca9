// Web addresses as people type them and as pages ask for them: whether one
// names its scheme, how an address without one is completed, and where an
// address a page wants in a new window may go.
#pragma once

#include <string>
#include <string_view>

namespace browser {

// Whether the address begins with a scheme and its colon ("http:",
// "mailto:"). A host and port ("localhost:8080", "shop.test:81/cart") has
// none.
bool AddressHasScheme(std::string_view address);

// The address to load for one typed without a scheme: "http://" in front,
// with the spaces around it left out. An address with a scheme, and an
// empty one, is returned as it is.
std::string CompleteAddress(std::string_view address);

// Whether an address the program navigates to by itself (the home page)
// may be loaded: http, https, about:blank, or an address without a scheme,
// which is loaded over http. Read as the engine reads it: spaces and
// control characters around it and tabs and line breaks inside it do not
// count, and case does not matter. "host:port" is a host. An empty address
// is allowed; anything else ("javascript:", "data:", "file:") is not.
bool IsNavigableHomeAddress(std::string_view address);

// What a page's request for a new window may lead to.
enum class CWindowRequestTarget {
    popup,       // a window of the browser's own (http, https, about:blank)
    document,    // a window that shows a document of the opener's own (see below)
    mailHandler, // the desktop's mail program (mailto)
    refused,     // anything else: nothing opens and nothing is started
};
// A document of the opener's own is a blob: address of the opener's origin,
// or a data: address of a PDF or a picture (never HTML, SVG or script).
// openerAddress is the address of the page that asks.
CWindowRequestTarget ClassifyWindowRequest(std::string_view address,
                                           std::string_view openerAddress = {});

// Whether a response of this media type ("application/pdf", "image/png";
// parameters and case do not count) is a document a window may show in
// place of a page: a PDF or a picture that holds no script.
bool IsDocumentType(std::string_view mediaType);

// Whether the address is a web page's: http or https, with a host.
bool IsWebPageAddress(std::string_view address);

// The origin of an http or https address ("https://shop.test:8443"), the
// scheme and host in lower case and a default port left out; "" for any
// other address. A blob: address has the origin of the address it names.
std::string AddressOrigin(std::string_view address);

// What a navigation in a page may lead to: the engine loads the schemes it
// knows (http, https, file, data, blob, about); mailto goes to the mail
// program; any other is refused.
enum class CNavigationTarget {
    engine,
    mailHandler,
    refused,
};
CNavigationTarget ClassifyNavigation(std::string_view address);

} // namespace browser
