#include "browser/rules/downloadname.h"

#include "browser/rules/downloadfile.h"
#include "framework/core/gptr.h"
#include "framework/core/utf8cut.h"

#include <algorithm>

namespace browser {

namespace {

// Extensions longer than this are taken as part of the name ("a.draft
// of the contract" has none).
constexpr size_t kMaxExtensionBytes = 10;

bool IsDropped(gunichar c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true; // control characters
    // Marks that reorder text, which could make "exe.pdf" read as "fdp.exe".
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

bool IsSpaceAt(const std::string& s, size_t i) {
    return g_unichar_isspace(g_utf8_get_char(s.c_str() + i));
}

void TrimTrailingSpace(std::string& s) {
    while (!s.empty()) {
        const size_t last = g_utf8_find_prev_char(s.c_str(), s.c_str() + s.size()) - s.c_str();
        if (!IsSpaceAt(s, last))
            break;
        s.erase(last);
    }
}

} // namespace

std::string_view DownloadExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    const std::string_view ext = name.substr(dot);
    if (ext.size() < 2 || ext.size() > kMaxExtensionBytes ||
        ext.find_first_of(" \t") != std::string_view::npos)
        return {};
    // "archive.tar.gz" keeps ".tar" with its compression.
    const std::string_view stem = name.substr(0, dot);
    constexpr std::string_view kTar = ".tar";
    if (stem.size() > kTar.size() &&
        g_ascii_strcasecmp(std::string(stem.substr(stem.size() - kTar.size())).c_str(),
                           kTar.data()) == 0)
        return name.substr(dot - kTar.size());
    return ext;
}

std::string SafeDownloadName(std::string_view suggested, size_t nMaxBytes) {
    std::string bytes(suggested);
    std::erase(bytes, '\0'); // a control character too, not an invalid byte
    CGCharPtr valid(g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())));
    std::string name;
    for (const char* p = valid.get(); *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        if (c == '/' || c == '\\')
            name += '_';
        else if (!IsDropped(c))
            name.append(p, g_utf8_next_char(p) - p);
    }
    // No hidden files, and no "." or "..".
    size_t start = 0;
    while (start < name.size() && (name[start] == '.' || IsSpaceAt(name, start)))
        start = g_utf8_next_char(name.c_str() + start) - name.c_str();
    name.erase(0, start);
    TrimTrailingSpace(name);

    if (name.size() > nMaxBytes) {
        const std::string ext(DownloadExtension(name));
        const size_t keep = ext.size() < nMaxBytes / 2 ? ext.size() : 0;
        const std::string stem = name.substr(0, name.size() - keep);
        name = stem.substr(0, AfxUtf8Boundary(stem, nMaxBytes - keep));
        TrimTrailingSpace(name);
        name += name.empty() ? std::string() : ext.substr(ext.size() - keep);
    }
    return name.empty() ? std::string(kDefaultDownloadName)
                        : UnlikeTemporaryDownloadName(std::move(name));
}

std::string NumberedDownloadName(std::string_view name, int n) {
    if (n <= 0)
        return std::string(name);
    const std::string_view ext = DownloadExtension(name);
    std::string numbered(name.substr(0, name.size() - ext.size()));
    numbered += " (" + std::to_string(n) + ")";
    numbered += ext;
    return numbered;
}

} // namespace browser
