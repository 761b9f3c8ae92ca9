#include "browser/rules/historykeep.h"

#include "browser/rules/address.h"

namespace browser {

gint64 HistoryExpiryCutoff(gint64 nNow) {
    return nNow - static_cast<gint64>(kHistoryKeepDays) * G_TIME_SPAN_DAY;
}

bool IsHistoryExpiryDue(gint64 nLastExpiry, gint64 nNow) {
    return nLastExpiry <= 0 || nNow < nLastExpiry || nNow - nLastExpiry >= G_TIME_SPAN_DAY;
}

bool IsRecordedAddress(std::string_view address) {
    return IsWebPageAddress(address);
}

} // namespace browser
