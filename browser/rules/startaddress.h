// The web address a start of the program may be given in place of a
// document: "trelvane https://shop.example/item" opens that page, and the
// desktop hands links to the program this way. The same check decides an
// address another start forwards to the running program.
#pragma once

#include <string_view>

namespace browser {

// Whether a command-line argument is a web address to open: an absolute
// http or https address with a host, exactly as given (no space, control
// or formatting character, nothing to complete; an international host or
// path is written as it is, as in "http://店铺.test/"), and
// one Trelvane would navigate to by itself. Anything else ("ftp://…",
// "javascript:…", "shop.example", a path) is not, and stays a document.
bool IsWebAddressArgument(std::string_view argument);

} // namespace browser
