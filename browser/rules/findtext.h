// The find bar's count of matches.
#pragma once

#include <string>

namespace browser {

// Matches the find bar counts at most; more are shown as more.
inline constexpr unsigned kFindMaxMatches = 1000;

// "第 2 项，共 5 项" for match nIndex (from 1) of nCount, "找不到" for none;
// a count above kFindMaxMatches reads "共 1000 多项".
std::string FindResultText(unsigned nIndex, unsigned nCount);

} // namespace browser
