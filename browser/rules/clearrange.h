// The time ranges of clearing browsing data, as the engine and the history
// are told them.
#pragma once

#include <glib.h>

namespace browser {

enum class CClearRange { lastHour, today, all };

struct CClearSpan {
    // What the website data manager is given: data changed within the
    // last this much; 0 for all of it.
    GTimeSpan nTimeSpan = 0;
    // The first moment cleared, on g_get_real_time()'s scale; 0 for all.
    gint64 nSinceRealTimeUsec = 0;
};

// The span of range when now is pNow: "today" from the local midnight.
CClearSpan SpanOf(CClearRange range, GDateTime* pNow);

} // namespace browser
