// The ranges of clearing browsing data: what the engine and the history are
// told for each.
#include "browser/rules/clearrange.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using browser::CClearRange;

struct DateTimeUnref {
    void operator()(GDateTime* p) const { g_date_time_unref(p); }
};
using CDateTime = std::unique_ptr<GDateTime, DateTimeUnref>;

gint64 Usec(GDateTime* p) {
    return g_date_time_to_unix(p) * G_USEC_PER_SEC + g_date_time_get_microsecond(p);
}

TEST(ClearRange, EachRangeFromItsStart) {
    std::unique_ptr<GTimeZone, decltype(&g_time_zone_unref)> zone(
        g_time_zone_new_identifier("Asia/Shanghai"), g_time_zone_unref);
    ASSERT_TRUE(zone);
    const struct {
        const char* what;
        int hour, minute;
        CClearRange range;
        GTimeSpan span;
        GTimeSpan sinceBeforeNow; // -1: since the beginning
    } cases[] = {
        {"last hour", 15, 30, CClearRange::lastHour, G_TIME_SPAN_HOUR, G_TIME_SPAN_HOUR},
        {"last hour just after midnight", 0, 10, CClearRange::lastHour, G_TIME_SPAN_HOUR,
         G_TIME_SPAN_HOUR},
        {"today in the afternoon", 15, 30, CClearRange::today,
         15 * G_TIME_SPAN_HOUR + 30 * G_TIME_SPAN_MINUTE,
         15 * G_TIME_SPAN_HOUR + 30 * G_TIME_SPAN_MINUTE},
        {"today at midnight: a moment, never all", 0, 0, CClearRange::today, 1, 0},
        {"all", 15, 30, CClearRange::all, 0, -1},
    };
    for (const auto& c : cases) {
        CDateTime now(g_date_time_new(zone.get(), 2027, 1, 1, c.hour, c.minute, 0));
        const browser::CClearSpan span = browser::SpanOf(c.range, now.get());
        EXPECT_EQ(span.nTimeSpan, c.span) << c.what;
        EXPECT_EQ(span.nSinceRealTimeUsec,
                  c.sinceBeforeNow < 0 ? 0 : Usec(now.get()) - c.sinceBeforeNow)
            << c.what;
    }
}

TEST(ClearRange, TodayStartsAtTheLocalMidnight) {
    // 01:00 in Shanghai is still the day before in UTC.
    std::unique_ptr<GTimeZone, decltype(&g_time_zone_unref)> zone(
        g_time_zone_new_identifier("Asia/Shanghai"), g_time_zone_unref);
    CDateTime now(g_date_time_new(zone.get(), 2027, 3, 2, 1, 0, 0));
    CDateTime midnight(g_date_time_new(zone.get(), 2027, 3, 2, 0, 0, 0));
    EXPECT_EQ(browser::SpanOf(CClearRange::today, now.get()).nSinceRealTimeUsec,
              Usec(midnight.get()));
}

} // namespace
