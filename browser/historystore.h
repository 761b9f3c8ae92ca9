// The browsing history of this user: every http and https page that
// finished loading at top level in any window, kept for 90 days in
// history.sqlite in Trelvane's data directory (historywriter.h writes it
// there, off the user interface's path). A run that does not hold that
// directory (a second Trelvane) keeps its history in memory only. The
// lists the address bar and the history bar show are read from memory.
#pragma once

#include "browser/rules/historyentry.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

// Starts reading the history from disk, once, as the first view is made;
// a damaged file is set aside then, with a message.
void OpenHistory();

// A visit of the page at ADDRESS now; an empty title keeps the one the
// page had.
void RecordVisit(const std::string& address, const std::string& title);
// The page at ADDRESS named itself after its visit was recorded.
void RecordTitle(const std::string& address, const std::string& title);
// The page at ADDRESS and all its visits go.
void RemoveHistoryPage(const std::string& address);
// Every visit at or after nSinceRealTimeUsec (the clock of
// g_get_real_time()) goes, on disk and in memory, and pages left with none;
// 0 takes all the history.
void RemoveHistorySince(gint64 nSinceRealTimeUsec);

// Up to NLIMIT pages holding every word of TEXT, best first.
std::vector<CHistoryEntry> BestHistoryMatches(std::string_view text, size_t nLimit);
// Up to NLIMIT pages holding every word of TEXT (all, when it has none),
// last visited first; how many there are in all goes to nMatching.
std::vector<CHistoryEntry> NewestHistory(std::string_view text, size_t nLimit, size_t& nMatching);

// Calls a handler whenever the history has changed, while it lives.
class CHistoryWatch {
public:
    explicit CHistoryWatch(std::function<void()> onChanged);
    ~CHistoryWatch();
    CHistoryWatch(const CHistoryWatch&) = delete;
    CHistoryWatch& operator=(const CHistoryWatch&) = delete;

private:
    unsigned m_nId;
};

} // namespace browser
