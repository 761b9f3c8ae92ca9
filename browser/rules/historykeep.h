// What the browsing history keeps, and for how long: http and https pages
// only, for 90 days. Older visits are let go when Trelvane starts, at most
// once a day, so a start rarely spends time on it.
#pragma once

#include <glib.h>
#include <string_view>

namespace browser {

inline constexpr int kHistoryKeepDays = 90;

// Visits before this time are no longer kept, at NOW.
gint64 HistoryExpiryCutoff(gint64 nNow);

// The old visits are due to go: a day or more since they last went (never,
// at 0), or a clock that has since been set back.
bool IsHistoryExpiryDue(gint64 nLastExpiry, gint64 nNow);

// A page at this address goes into the history: an http or https address
// with a host. about:blank, files, data and the engine's own pages do not.
bool IsRecordedAddress(std::string_view address);

} // namespace browser
