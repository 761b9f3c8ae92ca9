#include "browser/rules/startaddress.h"

#include "browser/rules/address.h"
#include "framework/core/gptr.h"

#include <algorithm>
#include <string>

namespace browser {

bool IsWebAddressArgument(std::string_view argument) {
    // Bytes outside printable ASCII would be read away or re-encoded by the
    // engine: the page loaded would not be the one named.
    auto isPrintable = [](char c) { return c > 0x20 && c < 0x7f; };
    if (argument.empty() || !std::all_of(argument.begin(), argument.end(), isPrintable))
        return false;
    if (!AddressHasScheme(argument) || !IsNavigableHomeAddress(argument))
        return false;
    const std::string text(argument);
    const CGUriPtr uri(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri)
        return false;
    const char* scheme = g_uri_get_scheme(uri.get());
    const char* host = g_uri_get_host(uri.get());
    return (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) &&
           host && *host;
}

} // namespace browser
