// Which visited pages the address bar offers for the words typed, and in
// which order: a page is offered when every word is in its address (read
// with its escapes undone, so "手机" finds ".../%E6%89%8B%E6%9C%BA") or its
// title, ignoring case; pages visited often and lately come first.
#pragma once

#include <glib.h>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

// The words of typed text, case folded; spaces separate them.
std::vector<std::string> SplitSearchWords(std::string_view text);

// The text the words are looked for in: the address as a person reads it
// and the title, case folded.
std::string FoldForMatch(std::string_view address, std::string_view title);

// Every word is in FOLDED (and there is at least one word).
bool MatchesAllWords(std::string_view folded, const std::vector<std::string>& words);

// How strongly a page is offered at NOW: its visits, weighted by how
// recently it was last visited (within 4 days the most, past 90 days the
// least).
double RankScore(unsigned nCount, gint64 nLastVisit, gint64 nNow);

} // namespace browser
