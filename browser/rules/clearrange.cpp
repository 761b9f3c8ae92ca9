#include "browser/rules/clearrange.h"

#include "framework/core/gptr.h"

#include <algorithm>

namespace browser {

namespace {
gint64 UnixUsec(GDateTime* pTime) {
    return g_date_time_to_unix(pTime) * G_USEC_PER_SEC + g_date_time_get_microsecond(pTime);
}

// The local midnight that began pNow's day.
gint64 MidnightUsec(GDateTime* pNow) {
    CGDateTimePtr midnight(g_date_time_new(g_date_time_get_timezone(pNow),
                                           g_date_time_get_year(pNow), g_date_time_get_month(pNow),
                                           g_date_time_get_day_of_month(pNow), 0, 0, 0));
    if (midnight)
        return UnixUsec(midnight.get());
    // A day whose midnight the clocks skipped: its time on the clock.
    return UnixUsec(pNow) - g_date_time_get_hour(pNow) * G_TIME_SPAN_HOUR -
           g_date_time_get_minute(pNow) * G_TIME_SPAN_MINUTE -
           g_date_time_get_second(pNow) * G_TIME_SPAN_SECOND - g_date_time_get_microsecond(pNow);
}
} // namespace

CClearSpan SpanOf(CClearRange range, GDateTime* pNow) {
    const gint64 nNowUsec = UnixUsec(pNow);
    switch (range) {
    case CClearRange::lastHour:
        return {G_TIME_SPAN_HOUR, nNowUsec - G_TIME_SPAN_HOUR};
    case CClearRange::today: {
        const gint64 nMidnightUsec = MidnightUsec(pNow);
        // At least a moment, so that the engine never takes it for "all".
        return {std::max<GTimeSpan>(nNowUsec - nMidnightUsec, 1), nMidnightUsec};
    }
    case CClearRange::all:
        break;
    }
    return {};
}

} // namespace browser
