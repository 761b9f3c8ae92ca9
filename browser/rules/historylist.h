// The browsing history in memory: each page's address, title and visits.
// The address bar and the history bar read it; the store on disk follows
// every change made to it (historystore.h).
#pragma once

#include "browser/rules/historyentry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace browser {

class CHistoryList {
public:
    // A visit of the page at NTIME; an empty title keeps the page's last.
    void AddVisit(const std::string& address, const std::string& title, gint64 nTime);
    // The page named itself after its visit was counted.
    void SetTitle(const std::string& address, const std::string& title);
    // The page and all its visits go.
    void Remove(const std::string& address);
    // Visits at or after NSINCE go, and pages left with none; 0 takes all.
    void RemoveSince(gint64 nSince);
    // Visits before NCUTOFF go, and pages left with none.
    void RemoveBefore(gint64 nCutoff);
    // The visits of OLDER (read from disk) join these; a title known here
    // wins over OLDER's.
    void Merge(CHistoryList&& older);

    bool IsEmpty() const { return m_pages.empty(); }
    // Up to NLIMIT pages whose address or title holds every word of TEXT
    // (all pages when it has none), last visited first; how many there are
    // in all goes to pnMatching.
    std::vector<CHistoryEntry> Newest(std::string_view text, size_t nLimit = SIZE_MAX,
                                      size_t* pnMatching = nullptr) const;
    // Up to NLIMIT pages holding every word of TEXT, best first: the higher
    // score (historymatch.h), then the later visit, then the shorter address
    // (a site's front page before its deeper pages); none for text without
    // a word.
    std::vector<CHistoryEntry> Best(std::string_view text, gint64 nNow, size_t nLimit) const;

private:
    struct CPage {
        std::string strTitle;
        std::vector<gint64> visits; // oldest first
        std::string strFolded;      // what words are looked for in
    };
    // A page that matched, and its score.
    struct CRanked {
        double dScore;
        const std::pair<const std::string, CPage>* pEntry;
    };
    static CHistoryEntry EntryOf(const std::string& address, const CPage& page);
    // The first NLIMIT of MATCHING in the order BEFORE, as entries.
    template <typename Before>
    static std::vector<CHistoryEntry> TopOf(std::vector<CRanked>& matching, size_t nLimit,
                                            Before before);
    template <typename Keep> void KeepVisits(Keep keep);

    std::unordered_map<std::string, CPage> m_pages;
};

} // namespace browser
