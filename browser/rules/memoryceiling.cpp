#include "browser/rules/memoryceiling.h"

#include <algorithm>
#include <charconv>

namespace browser {

namespace {
// The KiB figure of the line "NAME:   1234 kB" in a status text.
std::optional<guint64> StatusField(std::string_view status, std::string_view name) {
    for (size_t pos = 0; pos < status.size();) {
        size_t end = status.find('\n', pos);
        if (end == std::string_view::npos)
            end = status.size();
        std::string_view line = status.substr(pos, end - pos);
        pos = end + 1;
        if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
            line[name.size()] != ':')
            continue;
        line.remove_prefix(name.size() + 1);
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        guint64 value = 0;
        auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
        if (ec != std::errc() || ptr == line.data())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}
} // namespace

guint64 CeilingKib(CEngineProcess kind) {
    return kind == CEngineProcess::web ? kWebProcessCeilingKib : kNetworkProcessCeilingKib;
}

std::optional<CEngineProcess> EngineProcessOf(std::string_view comm) {
    while (!comm.empty() && (comm.back() == '\n' || comm.back() == ' '))
        comm.remove_suffix(1);
    if (comm == "WebKitWebProces")
        return CEngineProcess::web;
    if (comm == "WebKitNetworkPr")
        return CEngineProcess::network;
    return std::nullopt;
}

std::optional<guint64> OwnMemoryKib(std::string_view status) {
    const std::optional<guint64> anon = StatusField(status, "RssAnon");
    if (!anon)
        return std::nullopt;
    return *anon + StatusField(status, "VmSwap").value_or(0);
}

bool CMemoryLookPace::IsGrowing(guint64 nBeforeKib, guint64 nNowKib, guint64 nCeilingKib) {
    return nNowKib >= nBeforeKib + kGrowthKib || nNowKib * 2 >= nCeilingKib;
}

guint CMemoryLookPace::Next(bool bGrowing) {
    m_nSeconds = bGrowing ? kSoonestSeconds : kLatestSeconds;
    return m_nSeconds;
}

} // namespace browser
