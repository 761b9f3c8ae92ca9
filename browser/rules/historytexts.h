// What the history's bar, the address bar's list and the history's
// messages say.
#pragma once

#include <glib.h>
#include <string>
#include <string_view>

namespace browser {

enum class CHistoryDay { today, yesterday, earlier };

// The group of a visit at NTIME, by the local calendar day at NNOW.
CHistoryDay HistoryDayOf(gint64 nTime, gint64 nNow);
// "今天", "昨天", "更早".
const char* HistoryDayName(CHistoryDay day);
// The visit's time as the history bar shows it: "14:05" today and
// yesterday, "2026-12-24 14:05" before.
std::string HistoryVisitTimeText(gint64 nTime, gint64 nNow);

// The address bar's first row for words: "在淘宝搜索“<words>”".
std::string SearchRowText(std::string_view words);

// The history file was damaged and set aside at PATH; a new one is kept.
std::string HistorySetAsideMessage(const std::string& path);
// The history file at PATH cannot be used (REASON); this run's history is
// kept in memory only.
std::string HistoryUnusableMessage(const std::string& path);
// A change to the history could not be written (REASON).
std::string HistoryWriteFailedMessage(const std::string& reason);

} // namespace browser
