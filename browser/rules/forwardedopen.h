// Addresses other programs of the user's ask the running browser to open
// (another start of it, or any program on the session bus): a window each,
// but no more than kMaxWindows within a minute. The addresses beyond that
// wait in one notice for the user to open them or let them go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

class CForwardedWindowLimit {
public:
    static constexpr size_t kMaxWindows = 20;
    static constexpr int64_t kPeriodUs = int64_t{60} * 1000 * 1000;

    // Whether one more window may open at nNowUs (monotonic time); true
    // counts the window as opened.
    bool Allow(int64_t nNowUs);

private:
    std::deque<int64_t> m_opened; // when each window of the last period opened
};

// The addresses waiting for the user, oldest first, at most kMaxKept of
// them: a flood beyond that is counted, not kept.
class CWaitingAddresses {
public:
    static constexpr size_t kMaxKept = 100;

    void Add(std::string address);
    // Hands the addresses over and starts empty again.
    std::vector<std::string> Take();

    const std::vector<std::string>& GetAddresses() const { return m_addresses; }
    size_t GetDropped() const { return m_nDropped; }

private:
    std::vector<std::string> m_addresses;
    size_t m_nDropped = 0;
};

// How the notice shows an address: a web address with its host in ASCII
// (international names as punycode) and without the user name and
// password part; anything that is no such address as it is.
std::string ForwardedAddressForDisplay(std::string_view address);

// The notice's text and its list (at most nMaxShown addresses, then how
// many more, and how many were not kept).
std::string WaitingAddressesText(const CWaitingAddresses& waiting);
std::string WaitingAddressesList(const CWaitingAddresses& waiting, size_t nMaxShown = 10);

inline constexpr std::string_view kOpenWaitingAddresses = "全部打开";
inline constexpr std::string_view kDismissWaitingAddresses = "忽略";

} // namespace browser
