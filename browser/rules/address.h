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
    mailHandler, // the desktop's mail program (mailto)
    refused,     // anything else: nothing opens and nothing is started
};
CWindowRequestTarget ClassifyWindowRequest(std::string_view address);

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
