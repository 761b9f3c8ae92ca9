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

std::vector<CHistoryEntry> CHistoryList::Newest(std::string_view text) const {
    const std::vector<std::string> words = SplitSearchWords(text);
    std::vector<CHistoryEntry> entries;
    for (const auto& [address, page] : m_pages)
        if (words.empty() || MatchesAllWords(page.strFolded, words))
            entries.push_back(EntryOf(address, page));
    std::sort(entries.begin(), entries.end(), [](const CHistoryEntry& a, const CHistoryEntry& b) {
        return a.nLastVisit != b.nLastVisit ? a.nLastVisit > b.nLastVisit
                                            : a.strAddress < b.strAddress;
    });
    return entries;
}

std::vector<CHistoryEntry> CHistoryList::Best(std::string_view text, gint64 nNow,
                                              size_t nLimit) const {
    const std::vector<std::string> words = SplitSearchWords(text);
    std::vector<CHistoryEntry> entries;
    for (const auto& [address, page] : m_pages)
        if (MatchesAllWords(page.strFolded, words))
            entries.push_back(EntryOf(address, page));
    const auto by = [nNow](const CHistoryEntry& a, const CHistoryEntry& b) {
        return RanksBefore(a, b, nNow);
    };
    const size_t nKept = std::min(nLimit, entries.size());
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(nKept),
                      entries.end(), by);
    entries.resize(nKept);
    return entries;
}

} // namespace browser
