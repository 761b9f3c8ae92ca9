#include "browser/rules/historylist.h"

#include "browser/rules/historymatch.h"

#include <algorithm>

namespace browser {

void CHistoryList::AddVisit(const std::string& address, const std::string& title, gint64 nTime) {
    CPage& page = m_pages[address];
    const bool bNew = page.visits.empty();
    page.visits.insert(std::upper_bound(page.visits.begin(), page.visits.end(), nTime), nTime);
    if (!title.empty() && title != page.strTitle)
        page.strTitle = title;
    else if (!bNew)
        return;
    page.strFolded = FoldForMatch(address, page.strTitle);
}

void CHistoryList::SetTitle(const std::string& address, const std::string& title) {
    auto it = m_pages.find(address);
    if (it == m_pages.end() || title.empty() || it->second.strTitle == title)
        return;
    it->second.strTitle = title;
    it->second.strFolded = FoldForMatch(address, title);
}

void CHistoryList::Remove(const std::string& address) {
    m_pages.erase(address);
}

template <typename Keep> void CHistoryList::KeepVisits(Keep keep) {
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        auto& visits = it->second.visits;
        visits.erase(std::remove_if(visits.begin(), visits.end(),
                                    [&keep](gint64 nTime) { return !keep(nTime); }),
                     visits.end());
        it = visits.empty() ? m_pages.erase(it) : std::next(it);
    }
}

void CHistoryList::RemoveSince(gint64 nSince) {
    KeepVisits([nSince](gint64 nTime) { return nTime < nSince; });
}

void CHistoryList::RemoveBefore(gint64 nCutoff) {
    KeepVisits([nCutoff](gint64 nTime) { return nTime >= nCutoff; });
}

void CHistoryList::Merge(CHistoryList&& older) {
    for (auto& [address, old] : older.m_pages) {
        auto it = m_pages.find(address);
        if (it == m_pages.end()) {
            m_pages.emplace(address, std::move(old));
            continue;
        }
        CPage& page = it->second;
        page.visits.insert(page.visits.end(), old.visits.begin(), old.visits.end());
        std::sort(page.visits.begin(), page.visits.end());
        if (page.strTitle.empty() && !old.strTitle.empty()) {
            page.strTitle = std::move(old.strTitle);
            page.strFolded = std::move(old.strFolded);
        }
    }
}

CHistoryEntry CHistoryList::EntryOf(const std::string& address, const CPage& page) {
    return {address, page.strTitle, page.visits.front(), page.visits.back(),
            static_cast<unsigned>(page.visits.size())};
}

std::vector<CHistoryEntry> CHistoryList::Newest(std::string_view text, size_t nLimit,
                                                size_t* pnMatching) const {
    const std::vector<std::string> words = SplitSearchWords(text);
    std::vector<CRanked> matching;
    for (const auto& entry : m_pages)
        if (words.empty() || MatchesAllWords(entry.second.strFolded, words))
            matching.push_back({0, &entry});
    if (pnMatching)
        *pnMatching = matching.size();
    return TopOf(matching, nLimit, [](const CRanked& a, const CRanked& b) {
        const gint64 nA = a.pEntry->second.visits.back();
        const gint64 nB = b.pEntry->second.visits.back();
        return nA != nB ? nA > nB : a.pEntry->first < b.pEntry->first;
    });
}

std::vector<CHistoryEntry> CHistoryList::Best(std::string_view text, gint64 nNow,
                                              size_t nLimit) const {
    const std::vector<std::string> words = SplitSearchWords(text);
    std::vector<CRanked> matching;
    for (const auto& entry : m_pages) {
        const CPage& page = entry.second;
        if (MatchesAllWords(page.strFolded, words))
            matching.push_back(
                {RankScore(static_cast<unsigned>(page.visits.size()), page.visits.back(), nNow),
                 &entry});
    }
    return TopOf(matching, nLimit, [](const CRanked& a, const CRanked& b) {
        if (a.dScore != b.dScore)
            return a.dScore > b.dScore;
        const gint64 nA = a.pEntry->second.visits.back();
        const gint64 nB = b.pEntry->second.visits.back();
        if (nA != nB)
            return nA > nB;
        const std::string& strA = a.pEntry->first;
        const std::string& strB = b.pEntry->first;
        return strA.size() != strB.size() ? strA.size() < strB.size() : strA < strB;
    });
}

template <typename Before>
std::vector<CHistoryEntry> CHistoryList::TopOf(std::vector<CRanked>& matching, size_t nLimit,
                                               Before before) {
    const size_t nKept = std::min(nLimit, matching.size());
    std::partial_sort(matching.begin(), matching.begin() + static_cast<std::ptrdiff_t>(nKept),
                      matching.end(), before);
    std::vector<CHistoryEntry> entries;
    entries.reserve(nKept);
    for (size_t n = 0; n < nKept; ++n)
        entries.push_back(EntryOf(matching[n].pEntry->first, matching[n].pEntry->second));
    return entries;
}

} // namespace browser
