#include "browser/rules/loadprogresstext.h"

#include "browser/rules/percent.h"
#include "framework/core/gptr.h"

namespace browser {

namespace {

std::string HostOf(std::string_view url) {
    std::string s(url);
    const CGUriPtr uri(g_uri_parse(s.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri)
        return s;
    std::string host;
    if (const char* h = g_uri_get_host(uri.get()); h && *h) {
        // A domain in its own script, not its ASCII form.
        CGCharPtr unicode(g_hostname_to_unicode(h));
        host = unicode ? unicode.get() : h;
    }
    return host.empty() ? s : host;
}

} // namespace

std::string LoadProgressText(std::string_view url, double fraction) {
    return "正在打开 " + HostOf(url) + "……（" + std::to_string(Percent(fraction)) + "%）";
}

} // namespace browser
