#include "browser/rules/historykeep.h"

#include "framework/core/gptr.h"

#include <string>

namespace browser {

gint64 HistoryExpiryCutoff(gint64 nNow) {
    return nNow - static_cast<gint64>(kHistoryKeepDays) * G_TIME_SPAN_DAY;
}

bool IsHistoryExpiryDue(gint64 nLastExpiry, gint64 nNow) {
    return nLastExpiry <= 0 || nNow < nLastExpiry || nNow - nLastExpiry >= G_TIME_SPAN_DAY;
}

bool IsRecordedAddress(std::string_view address) {
    CGUriPtr uri(g_uri_parse(std::string(address).c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri)
        return false;
    const char* scheme = g_uri_get_scheme(uri.get());
    const char* host = g_uri_get_host(uri.get());
    return (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) &&
           host && *host;
}

} // namespace browser
