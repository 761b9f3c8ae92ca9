#include "browser/rules/typedaddress.h"

#include "browser/rules/address.h"
#include "framework/core/gptr.h"

#include <algorithm>
#include <glib.h>

namespace browser {

namespace {

bool IsSpaceOrControl(char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpaceOrControl(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpaceOrControl(s.back()))
        s.remove_suffix(1);
    return s;
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), IsAsciiDigit);
}

bool IsIpLiteral(std::string_view s) {
    return g_hostname_is_ip_address(std::string(s).c_str());
}

bool IsLocalhost(std::string_view host) {
    return g_ascii_strcasecmp(std::string(host).c_str(), "localhost") == 0;
}

// A character a host name may hold: ASCII letters, digits and hyphens, and
// any character beyond ASCII (an international name).
bool IsHostChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || g_ascii_isalnum(c) || c == '-' || c == '_';
}

// A name of labels joined by dots, one trailing dot allowed. bNeedDot: a
// single label is no host on its own (it is a word).
bool IsHostName(std::string_view host, bool bNeedDot) {
    if (!host.empty() && host.back() == '.')
        host.remove_suffix(1);
    if (host.empty())
        return false;
    size_t nLabels = 0;
    std::string_view last;
    for (size_t start = 0; start <= host.size();) {
        const size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, dot - start);
        if (label.empty() || !std::all_of(label.begin(), label.end(), IsHostChar))
            return false;
        ++nLabels;
        last = label;
        start = dot + 1;
    }
    // "1.2.3" is neither a name nor an IPv4 address.
    return (!bNeedDot || nLabels > 1) && !AllDigits(last);
}

// Whether text without a scheme names a host the way an address does.
bool HasAddressHost(std::string_view text) {
    if (text.substr(0, 2) == "//")
        text.remove_prefix(2);
    std::string_view authority = text.substr(0, text.find_first_of("/?#\\"));
    if (std::any_of(authority.begin(), authority.end(), IsSpaceOrControl))
        return false;
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (authority.empty())
        return false;
    std::string_view host = authority;
    std::string_view port;
    if (authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return false;
        host = authority.substr(1, close - 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && (rest.front() != ':' || !AllDigits(rest.substr(1))))
            return false;
        return host.find(':') != std::string_view::npos && IsIpLiteral(host);
    }
    if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (!AllDigits(port) || port.size() > 5)
            return false;
    }
    if (host.empty())
        return false;
    if (IsLocalhost(host) || (host.find(':') == std::string_view::npos && IsIpLiteral(host)))
        return true;
    return IsHostName(host, port.empty());
}

} // namespace

std::string SearchAddress(std::string_view searchAddress, std::string_view words) {
    constexpr std::string_view kWords = "%s";
    const std::string_view base = Trim(searchAddress);
    if (base.find(kWords) == std::string_view::npos)
        return {};
    const CGCharPtr escaped(g_uri_escape_string(std::string(Trim(words)).c_str(), nullptr, FALSE));
    std::string address;
    for (size_t start = 0;;) {
        const size_t at = base.find(kWords, start);
        address.append(base.substr(start, at - start));
        if (at == std::string_view::npos)
            break;
        address.append(escaped.get());
        start = at + kWords.size();
    }
    // The search page is a web page like any other the program opens.
    const CGCharPtr scheme(g_uri_parse_scheme(address.c_str()));
    if (!scheme || (g_ascii_strcasecmp(scheme.get(), "http") != 0 &&
                    g_ascii_strcasecmp(scheme.get(), "https") != 0))
        return {};
    return address;
}

CTypedAddress ReadTypedAddress(std::string_view text, std::string_view searchAddress) {
    const std::string_view typed = Trim(text);
    if (typed.empty())
        return {CTypedAddress::notAnAddress, {}};
    // A bare IPv6 literal ("::1", "fe80::1") would read as a scheme.
    if (typed.find(':') != std::string_view::npos && IsIpLiteral(typed))
        return {CTypedAddress::open, "http://[" + std::string(typed) + "]/"};
    // Script, local files, inline documents and every other program's
    // scheme, read as the engine would read them.
    if (!IsNavigableHomeAddress(typed))
        return {CTypedAddress::refused, std::string(typed)};
    if (AddressHasScheme(typed))
        return {CTypedAddress::open, std::string(typed)};
    if (!HasAddressHost(typed)) {
        std::string search = SearchAddress(searchAddress, typed);
        if (search.empty())
            return {CTypedAddress::notAnAddress, {}};
        return {CTypedAddress::search, std::move(search)};
    }
    return {CTypedAddress::open, CompleteAddress(typed)};
}

} // namespace browser
