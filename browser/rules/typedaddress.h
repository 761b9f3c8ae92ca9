// What the address bar makes of the text typed into it, and of an address
// dropped on a page: an address to open, one of a scheme that is refused,
// or text that is no address at all and goes nowhere.
#pragma once

#include <string>
#include <string_view>

namespace browser {

// The status bar's word for text that is no address ("苹果 手机", "hello").
inline constexpr char kNotAnAddressText[] = "请输入网址";

struct CTypedAddress {
    enum Kind {
        open,         // strAddress is what the view loads
        refused,      // a scheme other than http, https or about:blank
        notAnAddress, // words, nothing, or a host that cannot be one
    };
    Kind kind;
    std::string strAddress; // what to load; for one refused, the text as typed
};

// Reads typed text. Spaces around it do not count. With a scheme, only
// http, https and about:blank open (the home page's rule); without one, the
// text is an address when its host is "localhost", an IPv4 or IPv6 literal
// (bare "::1" too), a name with a dot ("www.shop.test", "淘宝.中国"), or
// any name with a port ("intranet:8080"), and it is loaded over http.
CTypedAddress ReadTypedAddress(std::string_view text);

} // namespace browser
