#include "browser/rules/historymatch.h"

#include "framework/core/gptr.h"

namespace browser {

namespace {
std::string Fold(std::string_view text) {
    CGCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    CGCharPtr folded(g_utf8_casefold(valid.get(), -1));
    return folded.get();
}

// The weight of a visit by the age of the page's last one.
struct CAgeWeight {
    gint64 nDays;
    double dWeight;
};
constexpr CAgeWeight kAgeWeights[] = {{4, 100}, {14, 70}, {31, 50}, {90, 30}};
constexpr double kOldWeight = 10;
constexpr char kIdeographicSpace[] = "\u3000";
} // namespace

std::vector<std::string> SplitSearchWords(std::string_view text) {
    std::vector<std::string> words;
    std::string folded = Fold(text);
    // The ideographic space of a Chinese input method separates words too.
    for (size_t at = folded.find(kIdeographicSpace); at != std::string::npos;
         at = folded.find(kIdeographicSpace, at))
        folded.replace(at, std::string_view(kIdeographicSpace).size(), " ");
    size_t pos = 0;
    while (pos < folded.size()) {
        const size_t start = folded.find_first_not_of(" \t\r\n", pos);
        if (start == std::string::npos)
            break;
        size_t end = folded.find_first_of(" \t\r\n", start);
        if (end == std::string::npos)
            end = folded.size();
        words.push_back(folded.substr(start, end - start));
        pos = end;
    }
    return words;
}

std::string FoldForMatch(std::string_view address, std::string_view title) {
    const std::string strAddress(address);
    // Escapes that are no text of their own (%2F, invalid UTF-8) stay.
    CGCharPtr unescaped(g_uri_unescape_string(strAddress.c_str(), "/?#&="));
    const bool bReadable = unescaped && g_utf8_validate(unescaped.get(), -1, nullptr);
    return Fold(bReadable ? unescaped.get() : strAddress) + "\n" + Fold(title);
}

bool MatchesAllWords(std::string_view folded, const std::vector<std::string>& words) {
    if (words.empty())
        return false;
    for (const std::string& word : words)
        if (folded.find(word) == std::string_view::npos)
            return false;
    return true;
}

double RankScore(unsigned nCount, gint64 nLastVisit, gint64 nNow) {
    const gint64 nAge = nNow - nLastVisit;
    double dWeight = kOldWeight;
    for (const CAgeWeight& age : kAgeWeights) {
        if (nAge < age.nDays * G_TIME_SPAN_DAY) {
            dWeight = age.dWeight;
            break;
        }
    }
    return nCount * dWeight;
}

} // namespace browser
