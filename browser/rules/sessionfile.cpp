#include "browser/rules/sessionfile.h"

namespace browser {

namespace {

// A record: one byte for its kind, four for its length, then its bytes.
constexpr unsigned char kMainWindow = 0;
constexpr unsigned char kPopupWindow = 1;
constexpr std::size_t kHeaderBytes = kSessionMagic.size() + 4 + 4;
constexpr std::size_t kRecordHeaderBytes = 1 + 4;

void PutUint32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::uint32_t GetUint32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

CSessionParse Fault(CSessionFileFault fault) {
    return {fault, {}};
}

} // namespace

std::string EncodeSessionFile(const std::vector<CSessionRecord>& records) {
    std::string out(kSessionMagic);
    PutUint32(out, kSessionVersion);
    PutUint32(out, static_cast<std::uint32_t>(records.size()));
    for (const CSessionRecord& record : records) {
        out.push_back(static_cast<char>(record.bPopup ? kPopupWindow : kMainWindow));
        PutUint32(out, static_cast<std::uint32_t>(record.strState.size()));
        out += record.strState;
    }
    return out;
}

CSessionParse ParseSessionFile(std::string_view bytes) {
    // Shorter than the magic: cut off when it starts as the magic does.
    if (!bytes.starts_with(kSessionMagic) && !kSessionMagic.starts_with(bytes))
        return Fault(CSessionFileFault::foreign);
    if (bytes.size() < kHeaderBytes)
        return Fault(CSessionFileFault::truncated);
    if (GetUint32(bytes, kSessionMagic.size()) != kSessionVersion)
        return Fault(CSessionFileFault::version);
    const std::uint32_t nCount = GetUint32(bytes, kSessionMagic.size() + 4);
    if (nCount == 0)
        return Fault(CSessionFileFault::damaged);
    if (nCount > kSessionMaxWindows)
        return Fault(CSessionFileFault::oversized);

    CSessionParse parse;
    std::size_t at = kHeaderBytes;
    for (std::uint32_t n = 0; n < nCount; ++n) {
        if (bytes.size() - at < kRecordHeaderBytes)
            return Fault(CSessionFileFault::truncated);
        const auto kind = static_cast<unsigned char>(bytes[at]);
        const std::uint32_t nLength = GetUint32(bytes, at + 1);
        at += kRecordHeaderBytes;
        // The main window first, and only there.
        if (kind != (n == 0 ? kMainWindow : kPopupWindow))
            return Fault(CSessionFileFault::damaged);
        if (nLength > kSessionMaxRecordBytes)
            return Fault(CSessionFileFault::oversized);
        if (nLength == 0)
            return Fault(CSessionFileFault::damaged);
        if (bytes.size() - at < nLength)
            return Fault(CSessionFileFault::truncated);
        parse.records.push_back({kind == kPopupWindow, std::string(bytes.substr(at, nLength))});
        at += nLength;
    }
    if (at != bytes.size())
        return Fault(CSessionFileFault::damaged);
    return parse;
}

std::string SessionSetAsideMessage(const std::string& setAsidePath) {
    if (setAsidePath.empty())
        return "上次打开的网页的记录已损坏，无法恢复。";
    return "上次打开的网页的记录已损坏，无法恢复；该文件已改名为 " + setAsidePath + " 保留。";
}

} // namespace browser
