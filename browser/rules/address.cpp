#include "browser/rules/address.h"

#include "framework/core/gptr.h"

#include <algorithm>

namespace browser {

namespace {

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The scheme an address begins with (without its colon), or "" for none.
// Typed by a person, "host:port" is a host, not a scheme.
std::string_view SchemeOf(std::string_view address, bool bTyped = false) {
    if (address.empty() || !IsAlpha(address[0]))
        return {};
    size_t n = 1;
    while (n < address.size() && (IsAlpha(address[n]) || IsDigit(address[n]) || address[n] == '+' ||
                                  address[n] == '-' || address[n] == '.'))
        ++n;
    if (n == address.size() || address[n] != ':')
        return {};
    if (!bTyped)
        return address.substr(0, n);
    // Only digits up to the end of the authority make a port.
    std::string_view rest = address.substr(n + 1);
    const size_t end = rest.find_first_of("/?#");
    std::string_view port = rest.substr(0, end);
    if (!port.empty() && std::all_of(port.begin(), port.end(), IsDigit))
        return {};
    return address.substr(0, n);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Whether the page named after "about:" is the empty page, with or without
// a fragment or query; no other page of the engine's.
bool IsAboutBlank(std::string_view address, std::string_view scheme) {
    const std::string_view page = address.substr(scheme.size() + 1);
    const std::string_view name = page.substr(0, page.find_first_of("?#"));
    return EqualsNoCase(name, "blank");
}

// The address as a URL parser sees it: C0 controls and spaces around it
// removed, tabs and line breaks inside it dropped.
std::string AsParsed(std::string_view address) {
    auto isC0OrSpace = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!address.empty() && isC0OrSpace(address.front()))
        address.remove_prefix(1);
    while (!address.empty() && isC0OrSpace(address.back()))
        address.remove_suffix(1);
    std::string parsed;
    for (char c : address) {
        if (c != '\t' && c != '\n' && c != '\r')
            parsed += c;
    }
    return parsed;
}

// The media type of a data: address, in lower case, without its
// parameters: "data:IMAGE/PNG;base64,..." is "image/png".
std::string DataMediaType(std::string_view address) {
    std::string_view type = address.substr(std::string_view("data:").size());
    type = type.substr(0, type.find_first_of(";,"));
    std::string lower(Trim(type));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return lower;
}

} // namespace

bool IsDocumentType(std::string_view mediaType) {
    mediaType = Trim(mediaType.substr(0, mediaType.find(';')));
    // Pictures the engine draws as pictures; SVG is a page that may hold
    // script, and so is anything it would have to sniff.
    for (std::string_view known :
         {"application/pdf", "image/png", "image/jpeg", "image/gif", "image/webp", "image/bmp",
          "image/avif", "image/x-icon", "image/vnd.microsoft.icon"}) {
        if (EqualsNoCase(mediaType, known))
            return true;
    }
    return false;
}

bool IsWebPageAddress(std::string_view address) {
    const CGUriPtr uri(g_uri_parse(std::string(address).c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri)
        return false;
    const char* scheme = g_uri_get_scheme(uri.get());
    const char* host = g_uri_get_host(uri.get());
    return (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) &&
           host && *host;
}

std::string AddressOrigin(std::string_view address) {
    const std::string parsed = AsParsed(address);
    std::string_view named = parsed;
    if (EqualsNoCase(SchemeOf(named), "blob"))
        named.remove_prefix(std::string_view("blob:").size());
    const std::string_view scheme = SchemeOf(named);
    const bool bHttps = EqualsNoCase(scheme, "https");
    if (!bHttps && !EqualsNoCase(scheme, "http"))
        return {};
    const CGUriPtr uri(g_uri_parse(std::string(named).c_str(), G_URI_FLAGS_NONE, nullptr));
    const char* host = uri ? g_uri_get_host(uri.get()) : nullptr;
    if (!host || !*host)
        return {};
    const CGCharPtr lowerHost(g_ascii_strdown(host, -1));
    std::string origin = std::string(bHttps ? "https://" : "http://") + lowerHost.get();
    const int nPort = g_uri_get_port(uri.get());
    if (nPort > 0 && nPort != (bHttps ? 443 : 80))
        origin += ":" + std::to_string(nPort);
    return origin;
}

bool IsNavigableHomeAddress(std::string_view address) {
    auto allowed = [](std::string_view parsed, std::string_view scheme) {
        return scheme.empty() || EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https") ||
               (EqualsNoCase(scheme, "about") && IsAboutBlank(parsed, scheme));
    };
    // What the user meant: read as typed, where "host:port" is a host.
    const std::string meant = AsParsed(address);
    if (!allowed(meant, SchemeOf(meant, true)))
        return false;
    // What the engine is given: the completed address, read as a URL.
    const std::string loaded = AsParsed(CompleteAddress(address));
    return allowed(loaded, SchemeOf(loaded));
}

bool AddressHasScheme(std::string_view address) {
    return !SchemeOf(address, true).empty();
}

std::string CompleteAddress(std::string_view address) {
    const std::string_view trimmed = Trim(address);
    if (trimmed.empty() || AddressHasScheme(trimmed))
        return std::string(address);
    // "//host/path" already has the slashes of an authority.
    if (trimmed.substr(0, 2) == "//")
        return "http:" + std::string(trimmed);
    return "http://" + std::string(trimmed);
}

CWindowRequestTarget ClassifyWindowRequest(std::string_view address,
                                           std::string_view openerAddress) {
    // window.open() without an address opens an empty page.
    if (address.empty())
        return CWindowRequestTarget::popup;
    const std::string_view scheme = SchemeOf(address);
    if (EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https"))
        return CWindowRequestTarget::popup;
    if (EqualsNoCase(scheme, "about"))
        return IsAboutBlank(address, scheme) ? CWindowRequestTarget::popup
                                             : CWindowRequestTarget::refused;
    if (EqualsNoCase(scheme, "mailto"))
        return CWindowRequestTarget::mailHandler;
    if (EqualsNoCase(scheme, "data") && IsDocumentType(DataMediaType(address)))
        return CWindowRequestTarget::document;
    if (EqualsNoCase(scheme, "blob")) {
        const std::string origin = AddressOrigin(address);
        if (!origin.empty() && origin == AddressOrigin(openerAddress))
            return CWindowRequestTarget::document;
    }
    return CWindowRequestTarget::refused;
}

CNavigationTarget ClassifyNavigation(std::string_view address) {
    const std::string_view scheme = SchemeOf(address);
    if (EqualsNoCase(scheme, "mailto"))
        return CNavigationTarget::mailHandler;
    for (std::string_view known : {"http", "https", "file", "data", "blob", "about"}) {
        if (EqualsNoCase(scheme, known))
            return CNavigationTarget::engine;
    }
    // Without a scheme there is nothing to hand to another program; the
    // engine says it cannot load it.
    return scheme.empty() ? CNavigationTarget::engine : CNavigationTarget::refused;
}

} // namespace browser
