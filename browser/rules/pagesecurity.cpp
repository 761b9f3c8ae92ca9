#include "browser/rules/pagesecurity.h"

#include <glib.h>

namespace browser {

namespace {

bool HasScheme(std::string_view uri, std::string_view scheme) {
    if (uri.size() <= scheme.size() || uri[scheme.size()] != ':')
        return false;
    return g_ascii_strncasecmp(uri.data(), scheme.data(), scheme.size()) == 0;
}

} // namespace

CPageSecurity ClassifyPageSecurity(std::string_view uri, bool bHasTlsInfo,
                                   bool bCertificateErrors) {
    if (!HasScheme(uri, "https"))
        return CPageSecurity::insecure;
    if (bCertificateErrors)
        return CPageSecurity::certificateError;
    // An https address the engine gave no certificate for (a page of ours
    // in place of one that failed) is not known to be secure.
    return bHasTlsInfo ? CPageSecurity::secure : CPageSecurity::insecure;
}

const CPageSecurityLook& PageSecurityLook(CPageSecurity security) {
    static constexpr CPageSecurityLook kSecure{"安全连接", "channel-secure-symbolic"};
    static constexpr CPageSecurityLook kInsecure{"不安全", "channel-insecure-symbolic"};
    static constexpr CPageSecurityLook kCertificateError{"证书错误", "dialog-warning-symbolic"};
    switch (security) {
    case CPageSecurity::secure:
        return kSecure;
    case CPageSecurity::certificateError:
        return kCertificateError;
    case CPageSecurity::insecure:
        break;
    }
    return kInsecure;
}

const char* PageSecurityText(CPageSecurity security) {
    return PageSecurityLook(security).pszText;
}

CAddressParts SplitAddress(std::string_view uri) {
    CAddressParts parts;
    const size_t nSchemeEnd = uri.find("://");
    const size_t nFirstSpecial = uri.find_first_of("/?#");
    // Only "scheme://" before any path, query or fragment starts an
    // authority; "about:blank" and "mailto:a@b" have none.
    if (nSchemeEnd == std::string_view::npos || nSchemeEnd == 0 || nFirstSpecial < nSchemeEnd) {
        parts.strPrefix = uri;
        return parts;
    }
    parts.strPrefix = uri.substr(0, nSchemeEnd + 3);
    std::string_view rest = uri.substr(nSchemeEnd + 3);
    const size_t nAuthorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, nAuthorityEnd);
    // The host is what follows the last "@": everything before it is the
    // user's name and password, which a page can set to look like a host.
    if (const size_t nAt = authority.rfind('@'); nAt != std::string_view::npos)
        authority = authority.substr(nAt + 1);
    parts.strHost = authority;
    if (nAuthorityEnd != std::string_view::npos)
        parts.strRest = rest.substr(nAuthorityEnd);
    return parts;
}

} // namespace browser
