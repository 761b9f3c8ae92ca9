#include "browser/rules/shownaddress.h"

#include "browser/rules/pagesecurity.h"

#include <glib.h>
#include <vector>

namespace browser {

namespace {

constexpr char kEllipsis[] = "…";

// The byte offsets of the character boundaries of s, from 0 to its size.
std::vector<size_t> CharacterBoundaries(std::string_view s) {
    std::vector<size_t> boundaries{0};
    const char* p = s.data();
    const char* end = s.data() + s.size();
    while (p < end) {
        p = g_utf8_find_next_char(p, end);
        if (!p)
            p = end;
        boundaries.push_back(static_cast<size_t>(p - s.data()));
    }
    return boundaries;
}

// The largest n in [0, nMax] for which fits(n) holds, fits being true up
// to some n and false after it; 0 when none does.
template <class Fits> size_t LargestFitting(size_t nMax, const Fits& fits) {
    size_t nLow = 0;
    size_t nHigh = nMax;
    while (nLow < nHigh) {
        const size_t nMid = nLow + (nHigh - nLow + 1) / 2;
        if (fits(nMid))
            nLow = nMid;
        else
            nHigh = nMid - 1;
    }
    return nLow;
}

// "…" and the last n characters of s.
std::string Tail(std::string_view s, const std::vector<size_t>& boundaries, size_t n) {
    return kEllipsis + std::string(s.substr(boundaries[boundaries.size() - 1 - n]));
}

// The first n characters of s and "…".
std::string Head(std::string_view s, const std::vector<size_t>& boundaries, size_t n) {
    return std::string(s.substr(0, boundaries[n])) + kEllipsis;
}

// The path at its narrowest keeps its first character: "attacker.test/…"
// cannot be read as a host that goes on ("attacker.test.example…"). One
// of two characters is no wider whole.
std::string NarrowestRest(std::string_view rest) {
    const std::vector<size_t> boundaries = CharacterBoundaries(rest);
    return boundaries.size() <= 3 ? std::string(rest) : Head(rest, boundaries, 1);
}

// The site of HOSTNAME (no port): knownSite when it is the end of the
// host at a label's start, otherwise the last two labels.
std::string_view SiteOf(std::string_view hostName, std::string_view knownSite) {
    if (!knownSite.empty() && knownSite.size() <= hostName.size() &&
        hostName.ends_with(knownSite) &&
        (knownSite.size() == hostName.size() ||
         hostName[hostName.size() - knownSite.size() - 1] == '.'))
        return hostName.substr(hostName.size() - knownSite.size());
    // Of "shop.attacker.test." the dot at the very end is no label.
    std::string_view labels = hostName;
    if (labels.ends_with('.'))
        labels.remove_suffix(1);
    const size_t nLast = labels.rfind('.');
    if (nLast == std::string_view::npos || nLast == 0)
        return hostName;
    const size_t nBefore = labels.rfind('.', nLast - 1);
    return nBefore == std::string_view::npos ? hostName : hostName.substr(nBefore + 1);
}

} // namespace

CShownAddress SplitShownAddress(std::string_view uri, const CKnownSiteOf& knownSiteOf) {
    const CAddressParts parts = SplitAddress(uri);
    CShownAddress shown;
    shown.strPrefix = parts.strPrefix;
    shown.strRest = parts.strRest;
    const std::string_view host = parts.strHost;
    if (host.empty())
        return shown;
    // The port goes with the site: "[::1]:8080", "shop.test:81".
    size_t nNameEnd = host.size();
    if (host.front() == '[') {
        const size_t nClose = host.find(']');
        nNameEnd = nClose == std::string_view::npos ? host.size() : nClose + 1;
    } else if (const size_t nColon = host.rfind(':'); nColon != std::string_view::npos) {
        nNameEnd = nColon;
    }
    const std::string_view hostName = host.substr(0, nNameEnd);
    std::string_view site = hostName;
    const std::string strBare(hostName.starts_with('[') && hostName.ends_with(']') &&
                                      hostName.size() >= 2
                                  ? hostName.substr(1, hostName.size() - 2)
                                  : hostName);
    std::string strKnown;
    if (!g_hostname_is_ip_address(strBare.c_str())) {
        if (knownSiteOf)
            strKnown = knownSiteOf(hostName);
        site = SiteOf(hostName, strKnown);
    }
    shown.strSubdomains = hostName.substr(0, hostName.size() - site.size());
    shown.strSite = std::string(site) + std::string(host.substr(nNameEnd));
    return shown;
}

CShownAddress NarrowestShownAddress(const CShownAddress& address) {
    CShownAddress narrowest = address;
    if (!address.strSubdomains.empty())
        narrowest.strSubdomains = kEllipsis;
    narrowest.strRest = NarrowestRest(address.strRest);
    return narrowest;
}

CShownAddress FitShownAddress(const CShownAddress& address, int nBudget, const CShownWidth& width) {
    if (width(address) <= nBudget)
        return address;
    CShownAddress fitted = address;
    if (address.strSite.empty()) {
        // No host (about:, data:): what fits of its start.
        const std::vector<size_t> boundaries = CharacterBoundaries(address.strPrefix);
        const size_t nKept = LargestFitting(boundaries.size() - 1, [&](size_t n) {
            fitted.strPrefix = Head(address.strPrefix, boundaries, n);
            return width(fitted) <= nBudget;
        });
        fitted.strPrefix = Head(address.strPrefix, boundaries, nKept);
        return fitted;
    }

    // The host first, with the path at its narrowest: as much of its end
    // as fits.
    fitted.strRest = NarrowestRest(address.strRest);
    if (width(fitted) > nBudget && !address.strSubdomains.empty()) {
        const std::vector<size_t> boundaries = CharacterBoundaries(address.strSubdomains);
        const size_t nKept = LargestFitting(boundaries.size() - 2, [&](size_t n) {
            fitted.strSubdomains = Tail(address.strSubdomains, boundaries, n);
            return width(fitted) <= nBudget;
        });
        fitted.strSubdomains = Tail(address.strSubdomains, boundaries, nKept);
    }
    // Then the path, in what room is left.
    if (fitted.strRest != address.strRest) {
        fitted.strRest = address.strRest;
        if (width(fitted) > nBudget) {
            const std::vector<size_t> boundaries = CharacterBoundaries(address.strRest);
            const size_t nKept = LargestFitting(boundaries.size() - 2, [&](size_t n) {
                fitted.strRest = Head(address.strRest, boundaries, n + 1);
                return width(fitted) <= nBudget;
            });
            fitted.strRest = Head(address.strRest, boundaries, nKept + 1);
        }
    }
    if (width(fitted) <= nBudget)
        return fitted;

    // Room for less than the site: the scheme goes (the sign beside the
    // address says how the page came), then the site gives way from its
    // left, its end (the top-level domain) staying.
    fitted.strPrefix.clear();
    if (width(fitted) <= nBudget)
        return fitted;
    const std::string strHost = address.Host();
    fitted.strSubdomains.clear();
    const std::vector<size_t> boundaries = CharacterBoundaries(strHost);
    const size_t nKept = LargestFitting(boundaries.size() - 1, [&](size_t n) {
        fitted.strSite = Tail(strHost, boundaries, n);
        return width(fitted) <= nBudget;
    });
    fitted.strSite = Tail(strHost, boundaries, nKept);
    return fitted;
}

} // namespace browser
