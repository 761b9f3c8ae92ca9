#include "browser/rules/forwardedopen.h"

#include "framework/core/gptr.h"

#include <utility>

namespace browser {

bool CForwardedWindowLimit::Allow(int64_t nNowUs) {
    while (!m_opened.empty() && nNowUs - m_opened.front() >= kPeriodUs)
        m_opened.pop_front();
    if (m_opened.size() >= kMaxWindows)
        return false;
    m_opened.push_back(nNowUs);
    return true;
}

void CWaitingAddresses::Add(std::string address) {
    if (m_addresses.size() >= kMaxKept) {
        ++m_nDropped;
        return;
    }
    m_addresses.push_back(std::move(address));
}

std::vector<std::string> CWaitingAddresses::Take() {
    m_nDropped = 0;
    return std::exchange(m_addresses, {});
}

std::string ForwardedAddressForDisplay(std::string_view address) {
    std::string text(address);
    const CGUriPtr uri(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri)
        return text;
    const CGCharPtr shown(g_uri_to_string_partial(uri.get(), G_URI_HIDE_USERINFO));
    return shown ? shown.get() : text;
}

std::string WaitingAddressesText(const CWaitingAddresses& waiting) {
    return "其他程序在短时间内要求打开太多窗口。以下 " +
           std::to_string(waiting.GetAddresses().size()) + " 个网址尚未打开：";
}

std::string WaitingAddressesList(const CWaitingAddresses& waiting, size_t nMaxShown) {
    const std::vector<std::string>& addresses = waiting.GetAddresses();
    std::string list;
    size_t nShown = 0;
    for (const std::string& address : addresses) {
        if (nShown == nMaxShown)
            break;
        if (!list.empty())
            list += '\n';
        list += ForwardedAddressForDisplay(address);
        ++nShown;
    }
    if (const size_t nMore = addresses.size() - nShown; nMore > 0)
        list += "\n……另有 " + std::to_string(nMore) + " 个";
    if (waiting.GetDropped() > 0)
        list += "\n（另有 " + std::to_string(waiting.GetDropped()) + " 个网址过多，已忽略）";
    return list;
}

} // namespace browser
