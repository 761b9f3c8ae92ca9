// A page in the browsing history, as the address bar's list and the
// history bar show it. Times are the wall clock's, in microseconds since
// 1970 (g_get_real_time()).
#pragma once

#include <glib.h>
#include <string>

namespace browser {

struct CHistoryEntry {
    std::string strAddress;
    std::string strTitle; // "" while the page has not named itself
    gint64 nFirstVisit = 0;
    gint64 nLastVisit = 0;
    unsigned nCount = 0; // visits kept
};

} // namespace browser
