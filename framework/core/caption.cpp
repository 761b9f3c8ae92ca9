#include "caption.h"

namespace {
constexpr std::string_view kSeparator = " - ";
constexpr std::string_view kEllipsis = "…";

// Backs up to the start of a UTF-8 character.
size_t CharBoundary(std::string_view s, size_t n) {
    while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return n;
}
} // namespace

std::string AfxComposeCaption(std::string_view docTitle, std::string_view windowTitle,
                              size_t nMaxBytes) {
    const size_t fixed = kSeparator.size() + windowTitle.size();
    if (fixed + docTitle.size() > nMaxBytes) {
        const size_t room =
            nMaxBytes > fixed + kEllipsis.size() ? nMaxBytes - fixed - kEllipsis.size() : 0;
        std::string cut(docTitle.substr(0, CharBoundary(docTitle, room)));
        cut += kEllipsis;
        return cut.append(kSeparator).append(windowTitle);
    }
    std::string caption(docTitle);
    return caption.append(kSeparator).append(windowTitle);
}
