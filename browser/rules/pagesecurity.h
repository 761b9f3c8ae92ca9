// Where a page comes from, as a window shows it: how far its connection can
// be trusted, and its address split so the site's host always stays in view.
#pragma once

#include <string>
#include <string_view>

namespace browser {

enum class CPageSecurity {
    secure,           // https with a certificate the engine trusts
    insecure,         // anything else the page came over (http, about:blank, a page of ours)
    certificateError, // https with a certificate that is not trusted
};

// The state of a page that has committed to URI. bHasTlsInfo: the engine
// gave the connection's certificate; bCertificateErrors: that certificate,
// or the failed load this page stands in for, was not trusted.
CPageSecurity ClassifyPageSecurity(std::string_view uri, bool bHasTlsInfo, bool bCertificateErrors);

// How a window shows the state: what it reads as ("安全连接", "不安全",
// "证书错误") and the icon that stands for it.
struct CPageSecurityLook {
    const char* pszText;
    const char* pszIconName;
};
const CPageSecurityLook& PageSecurityLook(CPageSecurity security);
const char* PageSecurityText(CPageSecurity security);

// An address in the parts a window shows: the scheme up to the host
// ("https://"), the host with its port ("pay.example.test:8443"), and
// the rest (path, query, fragment). A user name or password in the address
// is left out: "http://bank.test@evil.test/" comes from evil.test. An address
// without a host (about:blank, mailto:) is all in strPrefix.
struct CAddressParts {
    std::string strPrefix;
    std::string strHost;
    std::string strRest;

    std::string Whole() const { return strPrefix + strHost + strRest; }
};
CAddressParts SplitAddress(std::string_view uri);

} // namespace browser
