// An address as a window shows it in the room it has. Whatever the room,
// the site the page comes from stays whole: its registrable domain
// ("taobao.com" of "www.taobao.com") and the port after it. A host too
// long for the room gives way from the left ("…verify-account.attacker.test"),
// then the path from the right; the user name and password part of an
// address is never shown (pagesecurity.h, SplitAddress).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace browser {

struct CShownAddress {
    std::string strPrefix; // "https://"; all of an address without a host (about:blank)
    std::string
        strSubdomains; // the host before its site, with the dot ("www."); "…" and its end once cut
    std::string strSite; // the registrable domain and the port ("taobao.com:8080")
    std::string strRest; // the path, query and fragment; its start and "…" once cut

    std::string Host() const { return strSubdomains + strSite; }
    std::string Whole() const { return strPrefix + Host() + strRest; }
    bool operator==(const CShownAddress&) const = default;
};

// The registrable domain of a host name as the public-suffix list knows
// it ("b.co.uk" for "a.b.co.uk"), or empty where the list knows none.
using CKnownSiteOf = std::function<std::string(std::string_view hostName)>;

// URI in the parts that give way differently. The site is what
// knownSiteOf says of the host name; where it says nothing, the host's
// last two labels ("attacker.test"), or all of it for a name of one label
// and for an IP address, which is never asked about.
CShownAddress SplitShownAddress(std::string_view uri, const CKnownSiteOf& knownSiteOf);

// How wide the address is as shown, in the caller's unit (pixels).
using CShownWidth = std::function<int(const CShownAddress&)>;

// The address shortened to fit nBudget: first the host from its left,
// keeping the narrowest path, then the path gets what room is left. Only
// where even the site with "…" around it does not fit, the scheme goes,
// and then the site too gives way from its left.
CShownAddress FitShownAddress(const CShownAddress& address, int nBudget, const CShownWidth& width);

// The narrowest the address gets with its site whole: "…" before the
// site, and the path cut to its first character and "…".
CShownAddress NarrowestShownAddress(const CShownAddress& address);

} // namespace browser
