#include "browser/rules/historytexts.h"

#include "framework/core/gptr.h"

namespace browser {

namespace {
CGDateTimePtr LocalTime(gint64 nTime) {
    return CGDateTimePtr(g_date_time_new_from_unix_local(nTime / G_TIME_SPAN_SECOND));
}

// The local day's number, counted from year 1.
gint64 DayNumber(GDateTime* time) {
    GDate date;
    g_date_clear(&date, 1);
    g_date_set_dmy(&date, static_cast<GDateDay>(g_date_time_get_day_of_month(time)),
                   static_cast<GDateMonth>(g_date_time_get_month(time)),
                   static_cast<GDateYear>(g_date_time_get_year(time)));
    return g_date_get_julian(&date);
}

std::string Format(GDateTime* time, const char* format) {
    CGCharPtr text(g_date_time_format(time, format));
    return text ? text.get() : "";
}
} // namespace

CHistoryDay HistoryDayOf(gint64 nTime, gint64 nNow) {
    const CGDateTimePtr time = LocalTime(nTime);
    const CGDateTimePtr now = LocalTime(nNow);
    if (!time || !now)
        return CHistoryDay::earlier;
    const gint64 nDays = DayNumber(now.get()) - DayNumber(time.get());
    // A visit dated after today (a clock set back since) counts as today.
    if (nDays <= 0)
        return CHistoryDay::today;
    return nDays == 1 ? CHistoryDay::yesterday : CHistoryDay::earlier;
}

const char* HistoryDayName(CHistoryDay day) {
    switch (day) {
    case CHistoryDay::today:
        return "今天";
    case CHistoryDay::yesterday:
        return "昨天";
    case CHistoryDay::earlier:
        break;
    }
    return "更早";
}

std::string HistoryVisitTimeText(gint64 nTime, gint64 nNow) {
    const CGDateTimePtr time = LocalTime(nTime);
    if (!time)
        return "";
    return Format(time.get(),
                  HistoryDayOf(nTime, nNow) == CHistoryDay::earlier ? "%Y-%m-%d %H:%M" : "%H:%M");
}

std::string SearchRowText(std::string_view words) {
    return "在淘宝搜索“" + std::string(words) + "”";
}

std::string HistorySetAsideMessage(const std::string& path) {
    return "保存浏览历史的文件已损坏，已改名为 " + path +
           " 保留。之前的浏览历史无法使用；从现在起新的浏览历史会照常保存。";
}

std::string HistoryUnusableMessage(const std::string& path) {
    return "无法使用保存浏览历史的文件 " + path + "，本次的浏览历史将不会被保存。";
}

std::string HistoryWriteFailedMessage(const std::string& reason) {
    return "无法保存浏览历史（" + reason + "）。本次的浏览历史仍可使用，但可能不会被保留。";
}

} // namespace browser
