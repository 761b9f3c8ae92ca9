// What the address bar makes of the text typed into it, and of an address
// dropped on a page: an address to open, one of a scheme that is refused,
// words to search the shop for, or nothing at all.
#pragma once

#include <string>
#include <string_view>

namespace browser {

struct CTypedAddress {
    enum CKind {
        open,         // strAddress is what the view loads
        refused,      // a scheme other than http, https or about:blank
        notAnAddress, // words, nothing, or a host that cannot be one
        search,       // words: strAddress is the search page for them
    };
    CKind kind;
    std::string strAddress; // what to load; for one refused, the text as typed
};

// Reads typed text. Spaces around it do not count. With a scheme, only
// http, https and about:blank open (the home page's rule); without one, the
// text is an address when its host is "localhost", an IPv4 or IPv6 literal
// (bare "::1" too), a name with a dot ("www.shop.test", "淘宝.中国"), or
// any name with a port ("intranet:8080"), and it is loaded over http.
// Other text is words: given a search address (see SearchAddress), they
// are searched for; without one, or with one that is no http or https
// address, they are no address. Nothing typed is no address either way.
CTypedAddress ReadTypedAddress(std::string_view text, std::string_view searchAddress = {});

// The address that searches for the words: every "%s" of searchAddress
// replaced by the words (spaces around them left out), percent-encoded as
// UTF-8 with only letters, digits and "-._~" kept as they are. Empty when
// searchAddress holds no "%s" or is no http or https address.
std::string SearchAddress(std::string_view searchAddress, std::string_view words);

} // namespace browser
